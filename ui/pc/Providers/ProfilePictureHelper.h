#pragma once

#include <QObject>

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Providers {

// Tells QML whether contact pictures are shown (user setting 1); QML reaches it as
// "profilePictureHelper".
class ProfilePictureHelper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int showProfilePictures READ showProfilePictures NOTIFY showProfilePicturesChanged)

public:
    static constexpr int kShowProfilePicturesSetting = 1;

    ProfilePictureHelper(QObject* parent, Ulm::Sessions::SessionManagerBase* session);

    int showProfilePictures() const { return m_ShowProfilePictures ? 1 : 0; }
    // Stores the choice in the user's settings and always announces it.
    void setShowProfilePictures(bool show);

signals:
    void showProfilePicturesChanged();

private:
    Ulm::Sessions::SessionManagerBase* m_Session;
    bool m_ShowProfilePictures = true;
};

} // namespace Providers
