#pragma once

#include "outside/ulm/Actions/ActionData.h"

#include <QList>
#include <QString>

class QObject;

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
    // communications.
    enum SourceType { OtherSource = 0, ContactSource = 1, ContactsCompositeSource = 6, ActiveCommsSource = 7 };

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

// Several sources that one action works on together. The composite does not own them.
class SourceComposite : public Source {
public:
    QList<Source*> getSources() const { return m_Sources; }
    void addSource(Source* source) { addSource(source, false); }
    // A source already held is not added twice; the flag (the core's "notify") is not used here.
    void addSource(Source* source, bool)
    {
        if (source && !m_Sources.contains(source))
            m_Sources << source;
    }
    void removeSource(Source* source, bool = false) { m_Sources.removeAll(source); }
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
    void reset() { m_Sources.clear(); }

private:
    QList<Source*> m_Sources;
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

} // namespace Actions
} // namespace Ulm
