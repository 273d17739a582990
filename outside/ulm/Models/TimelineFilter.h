#pragma once

#include <QObject>

namespace Ulm {
namespace Models {

// The filter of the history timeline; QML reads its filter kinds.
class TimelineFilter : public QObject {
    Q_OBJECT
public:
    enum FilterType { All = 0, Calls = 1, Chats = 2, VoiceMails = 3, Blf = 4, Meetings = 5 };
    Q_ENUM(FilterType)

    using QObject::QObject;
};

} // namespace Models
} // namespace Ulm
