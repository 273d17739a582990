#pragma once

#include <QList>

namespace Ulm {
namespace Actions {

// What an action works on: a contact, a timeline entry, a participant, a session, or a composite
// of several. Not a QObject, so that QObject classes of the core can be sources too.
class Source {
public:
    // Source type 7: the active communications.
    enum SourceType { OtherSource = 0, ActiveCommsSource = 7 };

    virtual ~Source() = default;
    virtual int getSourceType() const { return OtherSource; }

    QList<int> acceptedIds() const { return m_AcceptedIds; }
    void setAcceptedIds(const QList<int>& ids) { m_AcceptedIds = ids; }

private:
    QList<int> m_AcceptedIds;
};

// Several sources that one action works on together. The composite does not own them.
class SourceComposite : public Source {
public:
    QList<Source*> getSources() const { return m_Sources; }
    void addSource(Source* source) { m_Sources << source; }

private:
    QList<Source*> m_Sources;
};

class ContactSourceComposite : public SourceComposite {
};

class ActiveCommsSourceComposite : public SourceComposite {
public:
    int getSourceType() const override { return ActiveCommsSource; }
};

} // namespace Actions
} // namespace Ulm
