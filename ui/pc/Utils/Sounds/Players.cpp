#include "ui/pc/Utils/Sounds/Players.h"

namespace Utils {
namespace Sounds {

void Player::play()
{
    if (!allowed() || m_Playing)
        return;
    m_Playing = m_Loop;
    ++m_PlayCount;
    emit started(fileToPlay());
}

void Player::stop()
{
    if (!m_Playing)
        return;
    m_Playing = false;
    emit stopped();
}

QString IncomingCallPlayer::fileToPlay() const
{
    return m_ActiveCalls ? QStringLiteral(":/sounds/call_waiting.wav") : file();
}

} // namespace Sounds
} // namespace Utils
