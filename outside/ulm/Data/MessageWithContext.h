#pragma once

#include <QMetaType>
#include <QString>

namespace Ulm {
namespace Data {
namespace MessageWithContext {

// A conversation's change as the message handler reports it.
struct Data {
    QString conversationId;
    QString messageId;
    QString text;
    // The sender's address (a number); empty for the user's own messages and where not known.
    QString sender;
};

} // namespace MessageWithContext
} // namespace Data
} // namespace Ulm

Q_DECLARE_METATYPE(Ulm::Data::MessageWithContext::Data)
