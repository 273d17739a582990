#pragma once

#include <QList>
#include <QMetaType>

namespace Ulm {
namespace VersionUpdateControl {

class VersionUpdateData {
public:
    // The release channels a version can come from; 4 means none.
    enum UpdateChannel : int { Alpha = 0, Beta = 1, Recommended = 2, Extended = 3, None = 4 };
};

} // namespace VersionUpdateControl
} // namespace Ulm

Q_DECLARE_METATYPE(Ulm::VersionUpdateControl::VersionUpdateData::UpdateChannel)
