/*
 * Keeps the profile picture choice in memory and writes changes to the session user's settings.
 */
#include "ui/pc/Providers/ProfilePictureHelper.h"

#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/UserSettings.h"

namespace Providers {

ProfilePictureHelper::ProfilePictureHelper(QObject* parent, Ulm::Sessions::SessionManagerBase* session)
    : QObject(parent)
    , m_Session(session)
{
}

void ProfilePictureHelper::setShowProfilePictures(bool show)
{
    m_ShowProfilePictures = show;
    Ulm::Setting::UserSettings(m_Session ? m_Session->getUserLocalDataDb() : nullptr)
        .setValue(kShowProfilePicturesSetting, show);
    // Sent after storing, so listeners that read the setting find the new value; an unchanged
    // value is announced too.
    emit showProfilePicturesChanged();
}

} // namespace Providers
