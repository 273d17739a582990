#pragma once

#include <QString>
#include <QVariant>

namespace Ulm {
namespace Setting {

// The core's settings files (ini format) as it finds them when it starts using one. A settings
// file is a few kilobytes; a larger one is no settings file of the core's (a damaged disk, another
// program's file): it is moved aside to "<file>.damaged", replacing an older one, and the settings
// start from their defaults. Lines the ini reader cannot make sense of are skipped by it and
// dropped at the next write.
class StoredIniFile {
public:
    static constexpr qint64 kMaxBytes = 256 * 1024;

    // Whether the file may be read and written: true when it is missing (it is made at the first
    // write) or is a regular file within kMaxBytes (after moving a larger one aside); false when
    // the path names something else (a folder, a device), which the settings then leave alone.
    static bool prepare(const QString& path);

    // Whether a value read from the file (or written to it), `held` (null when there is none),
    // is `value` as the file keeps it: the same, or a number or a flag that the ini format reads
    // back as its text. A store leaves out writing the file again for such a value.
    static bool holds(const QVariant* held, const QVariant& value);
};

} // namespace Setting
} // namespace Ulm
