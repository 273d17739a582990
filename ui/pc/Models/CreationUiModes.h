#pragma once

#include <QObject>
#include <QString>

namespace Models {

// The kinds of creation tab (a new message, space, contact, contact group or room invitation)
// and their titles; QML uses the values and announces the kind the user picked.
class CreationUiModes : public QObject {
    Q_OBJECT
public:
    enum class Mode : int {
        NewMessage = 0,
        NewConferoSpace = 1,
        NewContact = 2,
        NewContactGroup = 3,
        NewVorraInvitation = 4,
    };
    Q_ENUM(Mode)

    using QObject::QObject;

    // The translated title of the kind; empty, with the line "Unsupported mode", for any other value.
    static QString getText(Mode mode);

    Q_INVOKABLE void setSelectedMode(Models::CreationUiModes::Mode mode) { emit modeSelected(mode); }

signals:
    void modeSelected(Models::CreationUiModes::Mode mode);
};

} // namespace Models
