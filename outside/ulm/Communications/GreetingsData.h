#pragma once

#include <QObject>
#include <QString>

// The voicemail library's greeting kinds, as the core hands them on in its signals (the library's
// exported enumerations only: nothing of the library is linked for them).
#include "voicemail/api/Enums.h"

namespace Ulm {
namespace Communications {

// How the deletion of a voicemail ended.
enum DeleteStatus { DeleteNone = 0, Deleting = 1, Deleted = 2, DeleteFailed = 3 };

// A voicemail greeting: its kind, file (folder and file name), length in seconds and whether it
// was newly recorded.
class GreetingsData : public QObject {
    Q_OBJECT
public:
    explicit GreetingsData(int kind = 0, QObject* parent = nullptr) : QObject(parent), m_Kind(kind) {}
    int kind() const { return m_Kind; }
    void setKind(int kind) { m_Kind = kind; }
    QString fileName() const { return m_FileName; }
    void setFileName(const QString& name) { m_FileName = name; }
    QString folder() const { return m_Folder; }
    void setFolder(const QString& folder) { m_Folder = folder; }
    int duration() const { return m_Duration; }
    void setDuration(int seconds) { m_Duration = seconds; }
    bool newRecording() const { return m_NewRecording; }
    void setNewRecording(bool isNew) { m_NewRecording = isNew; }

private:
    int m_Kind;
    QString m_FileName;
    QString m_Folder;
    int m_Duration = 0;
    bool m_NewRecording = false;
};

} // namespace Communications
} // namespace Ulm
