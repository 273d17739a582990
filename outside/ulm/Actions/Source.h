#pragma once

#include "outside/ulm/Actions/ActionData.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

namespace Ulm {
namespace Configuration {
class Config;
}
namespace Actions {

// What an action works on: a contact, a timeline entry, a participant, a session, or a composite
// of several. Not a QObject, so that QObject classes of the core can be sources too.
class Source {
public:
    // Source type 1: a contact; 6: a composite of contacts or history entries; 7: the active
    // communications; 8: both together.
    enum SourceType { OtherSource = 0, ContactSource = 1, ContactsCompositeSource = 6, ActiveCommsSource = 7,
                      MixedSource = 8 };

    virtual ~Source() = default;
    virtual int getSourceType() const { return OtherSource; }
    // The actions a source offers by itself (a provider asks for them once it has the source);
    // none unless the source says otherwise.
    virtual QList<ActionData> getActions() { return {}; }
    // Whether the source takes actions shared by several sources; the core's default is no.
    virtual bool supportsIntersectedActions() const { return false; }

    QList<int> acceptedIds() const { return m_AcceptedIds; }
    void setAcceptedIds(const QList<int>& ids) { m_AcceptedIds = ids; }

private:
    QList<int> m_AcceptedIds;
};

// Several sources that one action works on together. The composite does not own them; a source
// that is a QObject leaves the composite when it is destroyed. sourceDestroyed tells that a
// source left the composite (destroyed, removed, or the whole selection reset), so that a menu
// built for the old selection can close.
class SourceComposite : public QObject, public Source {
    Q_OBJECT
public:
    SourceComposite() = default;
    explicit SourceComposite(QObject* parent) : QObject(parent) {}

    QList<Source*> getSources() const { return m_Sources; }
    void addSource(Source* source) { addSource(source, false); }
    // A source already held is not added twice; the flag (the core's "notify") is not used here.
    void addSource(Source* source, bool)
    {
        if (!source || m_Sources.contains(source))
            return;
        m_Sources << source;
        if (auto* object = dynamic_cast<QObject*>(source)) {
            m_Objects.insert(object, source);
            connect(object, &QObject::destroyed, this, &SourceComposite::onSourceObjectDestroyed);
        }
    }
    void removeSource(Source* source, bool = false)
    {
        if (!m_Sources.removeAll(source))
            return;
        forget(source);
        emit sourceDestroyed();
    }
    void reset()
    {
        if (m_Sources.isEmpty())
            return;
        const QList<Source*> sources = m_Sources;
        m_Sources.clear();
        for (Source* source : sources)
            forget(source);
        emit sourceDestroyed();
    }

    void addSources(const QList<Source*>& sources)
    {
        for (Source* source : sources)
            addSource(source, false);
    }
    void removeSources(const QList<Source*>& sources)
    {
        for (Source* source : sources)
            removeSource(source, false);
    }

signals:
    void sourceDestroyed();

private:
    void forget(Source* source)
    {
        for (auto it = m_Objects.begin(); it != m_Objects.end(); ++it) {
            if (it.value() == source) {
                disconnect(it.key(), &QObject::destroyed, this, &SourceComposite::onSourceObjectDestroyed);
                m_Objects.erase(it);
                return;
            }
        }
    }
    void onSourceObjectDestroyed(QObject* object)
    {
        Source* source = m_Objects.take(object);
        if (source && m_Sources.removeAll(source))
            emit sourceDestroyed();
    }

    QList<Source*> m_Sources;
    QHash<QObject*, Source*> m_Objects;
};

class ContactSourceComposite : public SourceComposite {
public:
    ContactSourceComposite() = default;
    ContactSourceComposite(Configuration::Config*, QObject*) {}
    int getSourceType() const override { return ContactsCompositeSource; }
};

class ActiveCommsSourceComposite : public SourceComposite {
public:
    ActiveCommsSourceComposite() = default;
    ActiveCommsSourceComposite(Configuration::Config*, const QString& ownIdentity, QObject*)
        : m_OwnIdentity(ownIdentity)
    {
    }
    int getSourceType() const override { return ActiveCommsSource; }
    QString ownIdentity() const { return m_OwnIdentity; }

private:
    QString m_OwnIdentity;
};

// A selection of contacts (or history entries) and active communications together: the sources
// of both composites as they were when it was made.
class MixedSourceComposite : public SourceComposite {
    Q_OBJECT
public:
    MixedSourceComposite(Configuration::Config*, ContactSourceComposite* contacts,
                         ActiveCommsSourceComposite* activeComms, QObject* parent)
        : SourceComposite(parent)
    {
        if (contacts)
            for (Source* source : contacts->getSources())
                addSource(source);
        if (activeComms)
            for (Source* source : activeComms->getSources())
                addSource(source);
    }
    int getSourceType() const override { return MixedSource; }
};

} // namespace Actions
} // namespace Ulm
