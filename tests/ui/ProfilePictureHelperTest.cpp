/*
 * Drives the setter of the profile-picture helper and watches it from two sides: a signal spy, and
 * a separate settings object on the same session's user database, which reads back what was stored
 * without asking the helper.
 */
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/UserSettings.h"
#include "ui/pc/Providers/ProfilePictureHelper.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

TEST(ProfilePictureHelperTest, EverySettingIsStoredAndAnnouncedEvenWithoutChange)
{
    Ulm::Sessions::SessionManagerBase session;
    Providers::ProfilePictureHelper helper(nullptr, &session);
    Ulm::Setting::UserSettings userSettings(session.getUserLocalDataDb());
    QSignalSpy changed(&helper, &Providers::ProfilePictureHelper::showProfilePicturesChanged);
    EXPECT_FALSE(userSettings.contains(1));

    helper.setShowProfilePictures(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(userSettings.contains(1));
    EXPECT_EQ(userSettings.value(1), QVariant(true));
    EXPECT_EQ(helper.property("showProfilePictures").toInt(), 1);

    // The second call changes nothing, yet the count must go from 1 to 3; a setter that returned
    // early on an equal value would stop at 2.
    helper.setShowProfilePictures(false);
    helper.setShowProfilePictures(false);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(userSettings.value(1), QVariant(false));
    EXPECT_EQ(helper.property("showProfilePictures").toInt(), 0);
}

} // namespace
