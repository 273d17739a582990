/*
 * Copies the session's configuration values into plain members once, in the constructor, so that
 * the getters never go back to the core. The voicemail flag is the exception: it comes from the
 * session's helper and is updated through setVoiceMailEnabled whenever the helper reports a
 * change.
 */
#include "ui/pc/Providers/ConfigXML.h"

#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Utils/Checks.h"

namespace Providers {

ConfigXML::CallTransferType ConfigXML::transferTypeFromText(const QString& text)
{
    // The comparison is case-sensitive: "Blind" ends up as NoCT.
    if (text == QLatin1String("talk-first"))
        return TalkFirstCT;
    if (text == QLatin1String("blind"))
        return BlindCT;
    if (text == QLatin1String("full"))
        return FullCT;
    return NoCT;
}

ConfigXML::ConfigXML(Ulm::Sessions::SessionManagerBase* session, QObject* parent) : QML::ConfigXML(parent)
{
    // Without a session or a configuration the members keep their initial values: flags off,
    // numbers 0, no transfer.
    Ulm::Configuration::Config* config = session ? session->config() : nullptr;
    if (!config)
        return;
    const auto flag = [config](int key) { return config->value(key).toBool(); };
    m_XmppEnabled = flag(385);
    m_ChatEnabled = flag(162);
    m_ChatImSyncEnabled = flag(177);
    // True only if chat and the three other keys are all off. It uses m_ChatEnabled, which
    // therefore has to be read before this line.
    m_IsRovaOnly = !(m_ChatEnabled || flag(125) || flag(12) || flag(358));
    m_PlayingFileIntoCall = flag(126);
    m_OfflineMsgIndicatorEnabled = flag(165);
    m_ConferenceBridgeAutoDetect = flag(106);
    m_RoomsUseUVS = flag(97);
    m_ConferenceModeratorControls = flag(108);
    m_CallTransferType = transferTypeFromText(config->value(114).toString());
    m_PresenceEnabled = flag(12);
    m_LocationEnabled = flag(422);
    m_ProjectRoomsEnabled = flag(99);
    m_VorraEnabled = flag(98);
    m_CrossLaunchRoomEnabled = flag(501);
    m_VisualVoiceMailEnabled = flag(154);
    // The helper's current state is taken over first; the signal brings only later changes.
    if (Ulm::Utils::VoiceMailNumberHelper* helper = session->getVoiceMailNumberHelper()) {
        setVoiceMailEnabled(helper->isVoiceMailEnabled());
        ULM_CONNECT(helper, &Ulm::Utils::VoiceMailNumberHelper::voiceMailEnabledChanged, this,
                    &ConfigXML::setVoiceMailEnabled, Qt::DirectConnection);
    }
    m_AudioCallsEnabled = flag(125);
    m_TransferButtonEnabled = flag(199);
    m_ConferenceButtonEnabled = flag(200);
    m_CallParkButtonEnabled = flag(201);
    // Group messaging needs chat as well: key 494 alone does not turn it on.
    m_GroupMessagingEnabled = m_ChatEnabled && flag(494);
    // A value that is missing or not a number becomes 0 here and in the two ring limits.
    m_MessageRetentionTimeDays = config->value(180).toInt();
    m_NumberOfRingsRangeMax = config->value(257).toInt();
    m_NumberOfRingsRangeMin = config->value(258).toInt();
    m_ContactsNameReplaceKeywords = config->value(198).toStringList();
    m_IsConferoOnlyChat = flag(181);
    m_PlenarStyleParticipants = flag(495);
}

void ConfigXML::setVoiceMailEnabled(bool voiceMailEnabled)
{
    // Unchanged values are dropped, so QML bindings are re-evaluated only on a real change.
    if (voiceMailEnabled == m_VoiceMailEnabled)
        return;
    m_VoiceMailEnabled = voiceMailEnabled;
    emit voiceMailEnabledChanged(voiceMailEnabled);
}

} // namespace Providers
