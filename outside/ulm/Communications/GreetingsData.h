#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

// The voicemail library's greeting kinds, as the core hands them on in its signals (a copy: the
// program does not use the voicemail library itself).
namespace KorvelVisualVoicemail::Enums {
enum class GreetingType : std::int32_t { Unknown, PhoneNumber, Name, Custom };
}

namespace Ulm {
namespace Communications {

// How the deletion of a voicemail ended.
enum DeleteStatus { DeleteNone = 0, Deleting = 1, Deleted = 2, DeleteFailed = 3 };

// A voicemail greeting: its kind, file and length.
class GreetingsData : public QObject {
    Q_OBJECT
public:
    explicit GreetingsData(int kind = 0, QObject* parent = nullptr) : QObject(parent), m_Kind(kind) {}
    int kind() const { return m_Kind; }

private:
    int m_Kind;
};

} // namespace Communications
} // namespace Ulm
