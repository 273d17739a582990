/*
 * Maps a mode to its translated title with a switch that has no default branch; a value outside
 * the five reaches the log line and an empty string.
 */
#include "ui/pc/Models/CreationUiModes.h"

#include "outside/ulm/LoggingCategories.h"

namespace Models {

QString CreationUiModes::getText(Mode mode)
{
    switch (mode) {
    case Mode::NewMessage: return tr("New Message");
    case Mode::NewConferoSpace: return tr("New Space");
    case Mode::NewContact: return tr("New Contact");
    case Mode::NewContactGroup: return tr("New Contact Group");
    case Mode::NewVorraInvitation: return tr("New Room Invitation");
    }
    qCInfo(appUi) << "Unsupported mode";
    return QString();
}

} // namespace Models
