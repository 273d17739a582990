/*
 * Runs the audio, video and test call settings. Devices, ring signals and video sizes are held as
 * lists in members; the handler's signals pass them to the items, and picks come back through
 * setIndex and setText, which store them in the user's local settings or set them on the camera.
 * audioDeviceChanged and captureDeviceChanged then bring the engine into line with what is stored.
 * initSection has to run first, since it supplies session, mode and media handler.
 * m_FollowingDevices marks a rebuild of the audio lists, during which index changes are not
 * stored. The microphone level is polled while the page is active.
 */
#include "ui/pc/Utils/Settings/PageContentProviders/MediaPageHandler.h"

#include "outside/hx2/TraceScope.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/MediaEngine/IMediaHandlerAudio.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "ui/pc/Application.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/EnumToString.h"
#include "ui/pc/Utils/I18N.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"
#include "ui/pc/Utils/Settings/SettingsSection.h"
#include "ui/pc/Utils/Sounds/Players.h"
#include "ui/pc/Utils/StringUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTimer>

namespace Utils {
namespace Settings {
namespace {

using T = SettingsItemTextId;
using Audio = Ulm::MediaEngine::IMediaHandlerAudio;
using Video = Ulm::MediaEngine::IMediaHandlerVideo;
using Helpers::RingSignalHelper;

// Keys in the user's local settings. Users' stored choices hang on these numbers, so changing one
// loses the choice kept under the old number.
constexpr int kUserHeadsetOutput = 43;
constexpr int kUserHeadsetInput = 44;
constexpr int kUserSpeakerOutput = 45;
constexpr int kUserSpeakerInput = 46;
constexpr int kUserRingingDevice = 47;
constexpr int kUserStartAudioMuted = 53;
constexpr int kUserRingSignalFile = 66;
constexpr int kUserRingSignalEnabled = 67;
constexpr int kUserCaptureLevel = 72;
constexpr int kUserCaptureDevice = 73;
constexpr int kUserStartVideoOn = 74;

// Config keys that must be true for the audio rows and the test call button to be added.
constexpr int kConfigAudio = 125;
constexpr int kConfigTestCall = 110;

// 50 ms between readings gives about 20 level updates a second.
constexpr int kLevelIntervalMs = 50;

const char kNoAudioHandler[] = "m_MediaHandler && m_MediaHandler->GetMediaHandlerAudio()";
const char kNoVideoHandler[] = "m_MediaHandler && m_MediaHandler->GetMediaHandlerVideo()";

// A missing config reads as false, so the rows that depend on it are left out.
bool configValue(const SettingsConfig& config, int key)
{
    return config.config() && config.config()->value(key).toBool();
}

// Keeps the order and length of the list, so an index picked in a drop-down is also the index of
// the device in the DeviceList.
QStringList names(const MediaPageHandler::DeviceList& list)
{
    QStringList result;
    for (const auto& entry : list)
        result << entry.first;
    return result;
}

// "{ a, b }", and "{ }" for none.
QString braced(const QStringList& texts)
{
    return texts.isEmpty() ? QStringLiteral("{ }") : QStringLiteral("{ ") + texts.join(QStringLiteral(", "))
            + QStringLiteral(" }");
}

// The size text of each level in order.
QStringList sizeTexts(const QMap<int, QString>& sizes)
{
    // QMap iterates by ascending key, so the texts come in order of level and not in the order
    // they were inserted.
    QStringList texts;
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
        texts << it.value();
    return texts;
}

// A stored number, or the default when none (or no number) is stored.
int storedNumber(const QVariant& stored, int defaultValue)
{
    bool ok = false;
    // Read by way of text, so "3" and 3 both give 3, while an unset value becomes an empty text,
    // fails the conversion and gives the default.
    const int number = stored.toString().toInt(&ok);
    return ok ? number : defaultValue;
}

// A sound file the engine can play: an existing file that starts as a RIFF WAVE file does.
bool isWaveFile(const QString& path)
{
    QFile file(path);
    // isFile also turns away a directory, which exists but holds no sound.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    // Bytes 0 to 3 must be RIFF and 8 to 11 WAVE; the size in bytes 4 to 7 is not looked at. A
    // file shorter than 12 bytes fails on the header size.
    const QByteArray header = file.read(12);
    return header.size() == 12 && header.startsWith("RIFF") && header.mid(8, 4) == "WAVE";
}

} // namespace

MediaPageHandler::MediaPageHandler(QObject* parent)
    : PageContentProvider(parent)
{
    // Qt sends LanguageChange to the application and to widgets, not to a plain QObject like this
    // one; event() relies on the subscription.
    Utils::LanguageChangeHelper::Subscribe(this);
}

MediaPageHandler::~MediaPageHandler()
{
    // Ends the engine's level monitoring if the page is still active when the handler goes.
    stopMicrophoneSignalLevelMonitor();
}

// Null without a session; the functions that read and write settings pass the result on as it is.
Ulm::Data::UserLocalDataDb* MediaPageHandler::userLocalData() const
{
    return m_Session ? m_Session->getUserLocalDataDb() : nullptr;
}

bool MediaPageHandler::hasAudioHandler() const
{
    return m_MediaHandler && m_MediaHandler->GetMediaHandlerAudio();
}

bool MediaPageHandler::hasVideoHandler() const
{
    return m_MediaHandler && m_MediaHandler->GetMediaHandlerVideo();
}

bool MediaPageHandler::isLevelMonitorRunning() const
{
    return m_MicrophoneSignalLevelMonitor && m_MicrophoneSignalLevelMonitor->isActive();
}

// Opens the settings anew on each call, so the database of the current session is used even after
// a change of session. An unset key gives empty bytes.
QByteArray MediaPageHandler::storedBytes(int userKey) const
{
    const Ulm::Setting::Settings user(Ulm::Setting::SettingKey::User, userLocalData(), nullptr);
    return user.value(Ulm::Setting::UserKey(userKey), QVariant(), false, false).toByteArray();
}

void MediaPageHandler::storeValue(int userKey, const QVariant& value)
{
    Ulm::Setting::Settings(Ulm::Setting::SettingKey::User, userLocalData(), nullptr)
        .setValue(Ulm::Setting::UserKey(userKey), value);
}

// On a change of language, rebuilds the texts that are kept in members, since those were
// translated when they were stored.
bool MediaPageHandler::event(QEvent* event)
{
    if (event && event->type() == QEvent::LanguageChange) {
        // The first entry of each audio list is a translated text, so the lists are built again;
        // the stored choices are not touched.
        onAudioDevicesChanged();
        updateRingSignals();
        // The levels are the keys and stay; just their texts are replaced.
        for (auto it = m_VideoSizes.begin(); it != m_VideoSizes.end(); ++it)
            it.value() = I18N::videoSizeText(it.key());
        emit videoSizesChanged(sizeTexts(m_VideoSizes));
    }
    return QObject::event(event);
}

// Metering starts here and not in addLevelIndicator, so the audio section has to be populated
// before the page becomes active.
void MediaPageHandler::setActive(bool active)
{
    PageContentProvider::setActive(active);
    if (active)
        startMicrophoneSignalLevelMonitor();
    else
        stopMicrophoneSignalLevelMonitor();
}

void MediaPageHandler::populateSection(SettingsSection* section, const SettingsConfig& config, QObject* parent)
{
    // Comes before the assertion, as all three sections depend on the session, mode and media
    // handler it sets.
    initSection(config);
    TESSEL_ASSERT_RETURN(section);
    switch (section->getType()) {
    case SettingsSectionType::Audio:
        populateAudioSettings(section, config, parent);
        break;
    case SettingsSectionType::Video:
        populateVideoSettings(section, config, parent);
        break;
    case SettingsSectionType::TestCall:
        populateTestCallSettings(section, config, parent);
        break;
    default:
        TESSEL_ASSERT_RETURN(false);
    }
}

// Takes over session and mode each time, but connects to the engine only when the media handler is
// a different one. Without a call controller the media handler known so far is kept.
void MediaPageHandler::initSection(const SettingsConfig& config)
{
    m_Session = config.session();
    m_Mode = config.mode();
    Ulm::Controllers::CallController* controller = m_Session ? m_Session->callController() : nullptr;
    if (!controller)
        return;
    Ulm::MediaEngine::MediaHandlerBase* handler = controller->getMediaHandler();
    // Each section runs through here; without this return the device signals would be connected
    // once per section and each change would be handled several times.
    if (handler == m_MediaHandler.data())
        return;
    m_MediaHandler = handler;
    if (m_CallController != controller) {
        m_CallController = controller;
        ULM_CONNECT(controller, &Ulm::Controllers::CallController::activeCalls, this, &MediaPageHandler::activeCalls);
    }
    if (!handler)
        return;
    // A media handler may lack its audio or its video part, so each is connected by itself.
    if (m_MediaHandler->GetMediaHandlerAudio())
        ULM_CONNECT(m_MediaHandler->GetMediaHandlerAudio(),
                    &Ulm::MediaEngine::IMediaHandlerAudio::audioDeviceAvailabilityChanged, this,
                    &MediaPageHandler::onAudioDevicesChanged);
    if (m_MediaHandler->GetMediaHandlerVideo())
        ULM_CONNECT(m_MediaHandler->GetMediaHandlerVideo(),
                    &Ulm::MediaEngine::IMediaHandlerVideo::videoDeviceAvailabilityChanged, this,
                    &MediaPageHandler::onVideoDevicesChanged);
}

void MediaPageHandler::populateAudioSettings(SettingsSection* section, const SettingsConfig& config, QObject* parent)
{
    if (!configValue(config, kConfigAudio))
        return;
    // Fills the lists that the new rows read through getValues and getText. The signals it sends
    // come too early for these rows, which are connected below.
    onAudioDevicesChanged();

    // A device drop-down that follows its device list and current device, and its volume slider.
    const auto addDeviceRows = [&](auto devicesId, auto devicesChanged, auto indexChanged, auto sliderId) {
        auto* devices = new SettingsItem(SettingsItemType::DropDown, this, devicesId, parent);
        devices->setShowSeperator(false);
        // setIndex stores the picked device, and this connection has the engine apply what is
        // stored.
        ULM_CONNECT(devices, &SettingsItem::valueChanged, this, &MediaPageHandler::audioDeviceChanged);
        // Connected for the life of the row, so a device plugged in later shows up without
        // populating the section again.
        ULM_CONNECT(this, devicesChanged, devices, &SettingsItem::valuesChanged);
        section->addItem(devices);
        section->addItem(new SettingsItem(SettingsItemType::VolumeSlider, this, sliderId, parent));
        ULM_CONNECT(this, indexChanged, devices, &SettingsItem::setCurrentIndex);
    };
    addDeviceRows(T::HeadsetOutputDevices, &MediaPageHandler::audioOutputDevicesChanged,
                  &MediaPageHandler::headsetOutputDeviceIndexChanged, T::SpeakerVolumeSlider);
    addDeviceRows(T::HeadsetInputDevices, &MediaPageHandler::audioInputDevicesChanged,
                  &MediaPageHandler::headsetInputDeviceIndexChanged, T::MicrophoneVolumeSlider);

    section->addItem(new SettingsItem(SettingsItemType::TestCall, this, T::TestCall, parent));
    addLevelIndicator(section, parent);

    // Mode 2 gets the start-muted switch, and a start-video switch in the video section. Mode 1
    // gets the ringing rows instead, and other modes get neither.
    if (m_Mode == 2) {
        auto* muted = new SettingsItem(SettingsItemType::SwitchWithColumn, this, T::StartCallWithAudioMuted, parent);
        bindSwitch(muted, Ulm::Setting::UserKey(kUserStartAudioMuted), false, userLocalData());
        section->addItem(muted);
    }
    if (m_Mode == 1) {
        auto* ringingDeviceSettingsItem = new SettingsItem(SettingsItemType::DropDown, this, T::RingingDevices, parent);
        ULM_CONNECT(ringingDeviceSettingsItem, &SettingsItem::valueChanged, this,
                    &MediaPageHandler::audioDeviceChanged);
        ULM_CONNECT(this, &MediaPageHandler::audioRingingDevicesChanged, ringingDeviceSettingsItem,
                    &SettingsItem::valuesChanged);
        ULM_CONNECT(this, &MediaPageHandler::audioRingingDeviceIndexChanged, ringingDeviceSettingsItem,
                    &SettingsItem::setCurrentIndex);
        section->addItem(ringingDeviceSettingsItem);
        addRingSignals(section, parent);
    }
}

void MediaPageHandler::addLevelIndicator(SettingsSection* section, QObject* parent)
{
    auto* inputLevelIndicator =
        new SettingsItem(SettingsItemType::LevelIndicator, this, T::InputLevelIndicator, parent);
    ULM_CONNECT(this, &MediaPageHandler::microphoneLevelChanged, inputLevelIndicator, &SettingsItem::setLevel);
    section->addItem(inputLevelIndicator);
    // Populating the section again replaces the timer; two of them would poll the engine twice as
    // often and leave one that the member no longer points to.
    delete m_MicrophoneSignalLevelMonitor.data();
    // Left stopped: startMicrophoneSignalLevelMonitor starts it together with the engine's
    // monitoring.
    m_MicrophoneSignalLevelMonitor = new QTimer(this);
    ULM_CONNECT(m_MicrophoneSignalLevelMonitor.data(), &QTimer::timeout, this,
                &MediaPageHandler::microphoneSignalLevelData);
}

void MediaPageHandler::addRingSignals(SettingsSection* section, QObject* parent)
{
    // Emptied so that populating again does not build on the entries of the previous time.
    m_RingSignalEntries.clear();
    RingSignalHelper::readRingSignals(m_RingSignalEntries);
    // Sets the list and the current text that the drop-down created next reads through getValues
    // and getText.
    updateRingSignals();
    auto* ringSignalsItem = new SettingsItem(SettingsItemType::DropDown, this, T::RingSignals, parent);
    ULM_CONNECT(this, &MediaPageHandler::ringSignalsChanged, ringSignalsItem, &SettingsItem::valuesChanged);
    ULM_CONNECT(this, &MediaPageHandler::ringSignalChanged, ringSignalsItem, &SettingsItem::valueChanged);
    // Together with the next connection this forms the way to a user's own sound: setText emits
    // openFileDialog to the item, and the chosen file returns through fileSelected.
    ULM_CONNECT(this, &MediaPageHandler::openFileDialog, ringSignalsItem, &SettingsItem::openFileDialog);
    ULM_CONNECT(ringSignalsItem, &SettingsItem::fileSelected, this, &MediaPageHandler::ringSignalFileSelected);
    section->addItem(ringSignalsItem);
}

// Derives the choices and the current text from the entries and the two stored keys. New values
// must therefore be stored before the call, or m_RingSignal falls back to the old choice.
void MediaPageHandler::updateRingSignals()
{
    RingSignalHelper::buildRingSignalList(m_RingSignals, m_RingSignal, m_RingSignalEntries,
                                          Ulm::Setting::UserKey(kUserRingSignalFile),
                                          Ulm::Setting::UserKey(kUserRingSignalEnabled), userLocalData());
    // The list goes out before the current text, so that the drop-down already has the entry it is
    // told to show.
    emit ringSignalsChanged(RingSignalHelper::ringSignalTexts(m_RingSignals));
    emit ringSignalChanged(m_RingSignal);
}

// Rebuilds one list from the engine. The kind must be one of the three general ids; a row's own
// id, such as HeadsetOutputDevices, gives false.
bool MediaPageHandler::updateAudioDevices(SettingsItemTextId::Value kind, DeviceList& list)
{
    qCDebug(appUi).noquote() << QStringLiteral("Updating audio devices of type ") + Utils::enumToString(kind);
    TESSEL_ASSERT_RETURN_VALUE(m_MediaHandler && m_MediaHandler->GetMediaHandlerAudio(), false);
    Audio* audio = m_MediaHandler->GetMediaHandlerAudio();
    QList<Audio::AudioDevice*> devices;
    bool listed = false;
    QString pseudo;
    switch (kind) {
    case T::OutputDevices:
        listed = audio->getOutputDevices(devices);
        pseudo = tr("Use Default");
        break;
    case T::RingingDevices:
        // Ringing uses the same output devices, but its first entry means the chosen output device
        // rather than the default.
        listed = audio->getOutputDevices(devices);
        pseudo = tr("Use Output Device");
        break;
    case T::InputDevices:
        listed = audio->getInputDevices(devices);
        pseudo = tr("Use Default");
        break;
    default:
        return false;
    }
    // Checked before the list is cleared, so a failed query leaves the previous devices in place.
    if (!listed)
        return false;
    list.clear();
    // The pseudo entry always has index 0 and real devices follow from 1: devices A and B give Use
    // Default, A, B.
    list << qMakePair(pseudo, Ulm::MediaEngine::MediaHandlerBase::GetDefaultOrOutputDeviceUuid());
    // Null devices are left out, so an index in this list need not be the engine's index.
    for (Audio::AudioDevice* device : devices)
        if (device)
            list << qMakePair(device->getDisplayName(), device->getUuid());
    qCDebug(appUi).noquote() << QStringLiteral("devices of type ") + Utils::enumToString(kind) + QStringLiteral(": ")
                                    + braced(names(list));
    return true;
}

// Finds the row for a stored device. With Use Default, A, B and B stored the result is 2; once B
// is unplugged it is 0, the pseudo entry. The stored value is not changed, so B is found again
// when it returns.
int MediaPageHandler::storedIndex(int userKey, const DeviceList& list) const
{
    if (list.isEmpty())
        return -1;
    const QByteArray stored = storedBytes(userKey);
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).second == stored)
            return i;
    const QByteArray fallback = Ulm::MediaEngine::MediaHandlerBase::GetDefaultOrOutputDeviceUuid();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).second == fallback)
            return i;
    // Left for a list without a pseudo entry, which updateAudioDevices does not build.
    return -1;
}

// Rebuilds the three lists and moves the rows to the stored choices. Each list goes out before its
// indexes, because an index is meaningful only against the new list.
void MediaPageHandler::onAudioDevicesChanged()
{
    Hx::TraceScope trace("AppLogger", "Utils::Settings::MediaPageHandler::onAudioDevicesChanged");
    // The stored entry's index in a list, logged under the row's name and announced.
    using IndexSignal = void (MediaPageHandler::*)(int);
    // setIndex must run within the emit to see m_FollowingDevices set; over a queued connection it
    // would come after the rollback and be taken for a user's pick.
    const auto announce = [this](int userKey, const DeviceList& list, const char* name, IndexSignal signal) {
        const int index = storedIndex(userKey, list);
        qCDebug(appUi).noquote().nospace() << name << " index " << index;
        emit(this->*signal)(index);
    };
    // The rows follow the stored choices while the lists are rebuilt: the indexes announced here
    // store nothing and pair nothing (a device coming or going is not the user's choice).
    const QScopedValueRollback<bool> following(m_FollowingDevices, true);
    using H = MediaPageHandler;
    if (updateAudioDevices(T::OutputDevices, m_OutputDevices)) {
        emit audioOutputDevicesChanged(names(m_OutputDevices));
        announce(kUserHeadsetOutput, m_OutputDevices, "HeadsetOutputDevices", &H::headsetOutputDeviceIndexChanged);
        // Headset and speaker rows share one list but have keys of their own, so the same list can
        // give them different indexes.
        announce(kUserSpeakerOutput, m_OutputDevices, "SpeakerOutputDevices", &H::speakerOutputDeviceIndexChanged);
    }
    if (updateAudioDevices(T::InputDevices, m_InputDevices)) {
        emit audioInputDevicesChanged(names(m_InputDevices));
        announce(kUserHeadsetInput, m_InputDevices, "HeadsetInputDevices", &H::headsetInputDeviceIndexChanged);
        announce(kUserSpeakerInput, m_InputDevices, "SpeakerInputDevices", &H::speakerInputDeviceIndexChanged);
    }
    if (updateAudioDevices(T::RingingDevices, m_RingingDevices)) {
        emit audioRingingDevicesChanged(names(m_RingingDevices));
        announce(kUserRingingDevice, m_RingingDevices, "RingingDevices", &H::audioRingingDeviceIndexChanged);
    }
}

// Gives the text for the row's stored device, by the same steps as storedIndex, so that text and
// index agree: first the stored device, then the pseudo entry.
QString MediaPageHandler::getDeviceDisplayName(SettingsItemTextId::Value textId)
{
    int key = 0;
    const DeviceList* list = nullptr;
    switch (textId) {
    case T::HeadsetOutputDevices: key = kUserHeadsetOutput; list = &m_OutputDevices; break;
    case T::HeadsetInputDevices: key = kUserHeadsetInput; list = &m_InputDevices; break;
    case T::SpeakerOutputDevices: key = kUserSpeakerOutput; list = &m_OutputDevices; break;
    case T::SpeakerInputDevices: key = kUserSpeakerInput; list = &m_InputDevices; break;
    case T::RingingDevices: key = kUserRingingDevice; list = &m_RingingDevices; break;
    default:
        // getText passes on just the five ids listed above; another one is a programming error.
        TESSEL_ASSERT_RETURN_VALUE(false, QString());
    }
    if (list->isEmpty())
        return QString();
    const QByteArray stored = storedBytes(key);
    QString name;
    for (const auto& entry : *list)
        if (entry.second == stored) {
            name = entry.first;
            break;
        }
    // Also true when the stored device was found but has no display name; the row then shows the
    // pseudo entry's name.
    if (name.isEmpty()) {
        const QByteArray fallback = Ulm::MediaEngine::MediaHandlerBase::GetDefaultOrOutputDeviceUuid();
        for (const auto& entry : *list)
            if (entry.second == fallback) {
                name = entry.first;
                break;
            }
    }
    return name;
}

// Finds the input whose name takes the fewest edits to reach from the output's name, or -1. "USB
// Headset Out" and "USB Headset In" are 3 edits apart, well under the limit of 15, and so can be
// paired.
int MediaPageHandler::findSimilarDevice(const QPair<QString, QByteArray>& output, const DeviceList& inputs)
{
    const QByteArray pseudo = Ulm::MediaEngine::MediaHandlerBase::GetDefaultOrOutputDeviceUuid();
    const bool outputIsPseudo = output.second == pseudo;
    // The limit is the length of the output's name: an input that needs as many edits as that has
    // nothing useful in common with it. An empty name therefore finds no partner.
    int best = output.first.size();
    int result = -1;
    for (int i = 0; i < inputs.size(); ++i) {
        const int distance = Utils::levenshteinDistance(output.first, inputs.at(i).first);
        // Strictly less, so the first of equally near inputs wins. The pseudo entry pairs with the
        // other pseudo entry alone, however much a real device's name resembles it.
        if (distance < best && (inputs.at(i).second == pseudo) == outputIsPseudo) {
            best = distance;
            result = i;
        }
    }
    return result;
}

// Stores the device's uuid and not its index, since indexes shift as devices come and go. An index
// out of range, such as -1, is logged and leaves the stored device as it was.
bool MediaPageHandler::storeDevice(SettingsItemTextId::Value, int userKey, const DeviceList& list, int index)
{
    if (index < 0 || index >= list.size()) {
        qCWarning(appUi).noquote().nospace() << "Index " << index << " out of bounds (" << list.size() << ")";
        return false;
    }
    storeValue(userKey, list.at(index).second);
    return true;
}

bool MediaPageHandler::setIndex(const SettingsItem& item, int index)
{
    const SettingsItemTextId::Value textId = item.getTextId();
    qCDebug(appUi).noquote() << Utils::enumToString(textId) + QStringLiteral(": ") + QString::number(index);
    // During a rebuild the audio rows report indexes they were told to show. Storing them would
    // replace an unplugged device's entry with the pseudo one, and the choice would be lost.
    if (m_FollowingDevices && textId != T::RingSignals && textId != T::VideoCaptureDevices && textId != T::VideoSizes)
        return true;
    switch (textId) {
    case T::HeadsetOutputDevices:
        if (storeDevice(textId, kUserHeadsetOutput, m_OutputDevices, index)) {
            // Picking a headset output suggests the input of the same headset. A pick that was
            // refused as out of range gets no partner.
            const int partner = findSimilarDevice(m_OutputDevices.at(index), m_InputDevices);
            if (partner != -1) {
                qCInfo(appUi).noquote() << "Using similar device:" << partner;
                // Moves the input row as if the user had picked there, outside a rebuild, so
                // m_FollowingDevices does not hold back its setIndex.
                emit headsetInputDeviceIndexChanged(partner);
            }
        }
        return true;
    case T::SpeakerOutputDevices:
        if (storeDevice(textId, kUserSpeakerOutput, m_OutputDevices, index)) {
            const int partner = findSimilarDevice(m_OutputDevices.at(index), m_InputDevices);
            if (partner != -1)
                emit speakerInputDeviceIndexChanged(partner);
        }
        return true;
    // Inputs are stored but do not look for an output in turn; otherwise the two rows could keep
    // moving each other.
    case T::HeadsetInputDevices:
        storeDevice(textId, kUserHeadsetInput, m_InputDevices, index);
        return true;
    case T::SpeakerInputDevices:
        storeDevice(textId, kUserSpeakerInput, m_InputDevices, index);
        return true;
    case T::RingingDevices:
        storeDevice(textId, kUserRingingDevice, m_RingingDevices, index);
        return true;
    // These drop-downs work by text in setText, so the index needs no handling here. True means
    // that the id is known, not that something was stored.
    case T::RingSignals:
    case T::VideoCaptureDevices:
    case T::VideoSizes:
        return true;
    default:
        textIdAssertion(false, Q_FUNC_INFO, textId);
        return false;
    }
}

void MediaPageHandler::audioDeviceChanged()
{
    TESSEL_ASSERT_RETURN(m_MediaHandler && m_MediaHandler->GetMediaHandlerAudio());
    Audio* audio = m_MediaHandler->GetMediaHandlerAudio();
    // Applied before the signal goes out, so its receivers find the new devices in use.
    audio->applyAudioDeviceSettings();
    emit audio->audioDeviceChanged();
}

// The ids that share a text differ in the device they stand for, not in their label; a new row
// needs a case here or it shows no label.
QString MediaPageHandler::getDescriptionText(const SettingsItem& item, bool silent)
{
    switch (item.getTextId()) {
    // The colon is added outside tr, so the translated word stays free of punctuation.
    case T::Headset: return tr("Headset") + QLatin1Char(':');
    case T::Speakers: return tr("Speakers") + QLatin1Char(':');
    case T::HeadsetOutputDevices:
    case T::SpeakerOutputDevices: return tr("Output device");
    case T::HeadsetInputDevices:
    case T::SpeakerInputDevices:
    case T::VideoCaptureDevices: return tr("Input device");
    case T::InputLevelIndicator: return tr("Input Level");
    case T::MicrophoneVolumeSlider: return tr("Microphone Volume");
    case T::SpeakerVolumeSlider: return tr("Speaker Volume");
    case T::StartCallWithAudioMuted: return tr("Always start with my audio muted");
    case T::RingingDevices: return tr("Ring on");
    case T::RingSignalLabel:
    case T::RingSignals: return tr("Ringtone");
    // A single triangle character pointing right, the same in all languages and so not translated.
    case T::RingSignalsPlayButton: return QString(QChar(0x25BA));
    case T::StartCallWithVideoOn: return tr("Always start with my video on");
    case T::VideoSizes: return tr("Video size");
    case T::TestCall: return tr("Test Call");
    default:
        textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
        return QString();
    }
}

QString MediaPageHandler::getErrorText(const SettingsItem& item, bool silent)
{
    textIdAssertion(silent, Q_FUNC_INFO, item.getErrorTextId());
    return QString();
}

// Gives the current choice of a drop-down as text. Device rows are worked out from the stored
// setting on each call, whereas the ring signal comes from m_RingSignal.
QString MediaPageHandler::getText(const SettingsItem& item, bool silent)
{
    switch (item.getTextId()) {
    case T::HeadsetOutputDevices:
    case T::HeadsetInputDevices:
    case T::SpeakerOutputDevices:
    case T::SpeakerInputDevices:
    case T::RingingDevices:
        return getDeviceDisplayName(item.getTextId());
    case T::RingSignals:
        return m_RingSignal;
    case T::VideoCaptureDevices: {
        if (m_VideoDevices.isEmpty())
            return QString();
        const QByteArray stored = storedBytes(kUserCaptureDevice);
        for (const auto& entry : m_VideoDevices)
            if (entry.second == stored)
                return entry.first;
        // Cameras have no pseudo entry, so the first one stands in when the stored camera is not
        // in the list.
        return m_VideoDevices.first().first;
    }
    case T::VideoSizes: {
        Video* video = hasVideoHandler() ? m_MediaHandler->GetMediaHandlerVideo() : nullptr;
        Video::Camera* camera = video ? video->getCaptureCamera() : nullptr;
        // Asks the camera itself and not the stored level. A level without an entry in
        // m_VideoSizes gives an empty text.
        return camera ? m_VideoSizes.value(camera->selectedProfileLevel(nullptr, nullptr)) : QString();
    }
    default:
        textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
        return QString();
    }
}

// The lists go out in the order that setIndex counts in, so neither side may sort or filter them
// alone.
QStringList MediaPageHandler::getValues(const SettingsItem& item, bool silent)
{
    switch (item.getTextId()) {
    case T::HeadsetOutputDevices:
    case T::SpeakerOutputDevices:
        return names(m_OutputDevices);
    case T::HeadsetInputDevices:
    case T::SpeakerInputDevices:
        return names(m_InputDevices);
    case T::RingingDevices:
        return names(m_RingingDevices);
    case T::RingSignals:
        return RingSignalHelper::ringSignalTexts(m_RingSignals);
    case T::VideoCaptureDevices:
        return names(m_VideoDevices);
    case T::VideoSizes:
        return sizeTexts(m_VideoSizes);
    default:
        textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
        return QStringList();
    }
}

bool MediaPageHandler::setText(const SettingsItem& item, const QString& text)
{
    switch (item.getTextId()) {
    case T::HeadsetOutputDevices:
    case T::HeadsetInputDevices:
    case T::SpeakerOutputDevices:
    case T::SpeakerInputDevices:
    case T::RingingDevices:
        // Device rows are stored by index in setIndex, because two devices can have the same name;
        // the text is accepted and not used.
        return true;
    case T::RingSignals: {
        // The first entry is no sound but the way to the file dialog. Nothing is stored yet;
        // ringSignalFileSelected does that if a file is chosen.
        if (!m_RingSignals.isEmpty() && text == m_RingSignals.first().first) {
            emit openFileDialog(tr("Open Sound File"), QString(), QStringList{tr("Sound files (*.wav)")});
            return true;
        }
        // Only a text among the choices is taken: an unknown one has no file and would turn the
        // ringing on without a sound.
        if (!RingSignalHelper::ringSignalTexts(m_RingSignals).contains(text)) {
            qCWarning(appUi).noquote() << "Unknown ring signal ignored";
            return false;
        }
        m_RingSignal = text;
        const QString file = RingSignalHelper::ringSignalFileForText(text, m_RingSignals);
        // Choosing none stores just the flag, so the file chosen last remains stored.
        const bool enabled = file != RingSignalHelper::noneRingSignal();
        storeValue(kUserRingSignalEnabled, enabled);
        if (enabled)
            storeValue(kUserRingSignalFile, file);
        return true;
    }
    case T::VideoCaptureDevices: {
        // The item gives the display name, while the settings hold the camera's own name, which
        // captureDeviceChanged passes to findCamera.
        QByteArray name;
        for (const auto& entry : m_VideoDevices)
            if (entry.first == text) {
                name = entry.second;
                break;
            }
        storeValue(kUserCaptureDevice, name);
        return true;
    }
    case T::VideoSizes: {
        Video* video = hasVideoHandler() ? m_MediaHandler->GetMediaHandlerVideo() : nullptr;
        Video::Camera* camera = video ? video->getCaptureCamera() : nullptr;
        // Without a camera there is nothing to set the size on, but the id still counts as
        // handled.
        if (camera) {
            Hx::TraceScope trace("AppLogger", "VideoSizes");
            int level = 0;
            for (auto it = m_VideoSizes.cbegin(); it != m_VideoSizes.cend(); ++it)
                if (it.value() == text) {
                    level = it.key();
                    break;
                }
            camera->setSelectedProfileLevel(static_cast<Video::ProfileLevel>(level));
        }
        return true;
    }
    default:
        textIdAssertion(false, Q_FUNC_INFO, item.getTextId());
        return false;
    }
}

// ---- Level meter

void MediaPageHandler::startMicrophoneSignalLevelMonitor()
{
    // Nothing to start before the audio section has created the timer, nor when the timer is
    // already running; a repeated setActive(true) thus starts the engine's monitoring once.
    if (!m_MicrophoneSignalLevelMonitor || m_MicrophoneSignalLevelMonitor->isActive())
        return;
    TESSEL_ASSERT_RETURN(m_MediaHandler && m_MediaHandler->GetMediaHandlerAudio());
    // The engine starts measuring before the timer starts to ask, and the assertion above leaves
    // both off when there is no audio part.
    m_MediaHandler->GetMediaHandlerAudio()->startInputLevelMonitoring(true);
    m_MicrophoneSignalLevelMonitor->start(kLevelIntervalMs);
}

void MediaPageHandler::stopMicrophoneSignalLevelMonitor()
{
    // A running timer is the sign that monitoring was started, so the engine gets one stop for
    // each start.
    if (!m_MicrophoneSignalLevelMonitor || !m_MicrophoneSignalLevelMonitor->isActive())
        return;
    m_MicrophoneSignalLevelMonitor->stop();
    // Tested without an assertion, since this also runs from the destructor, when the media
    // handler may already be gone.
    if (hasAudioHandler())
        m_MediaHandler->GetMediaHandlerAudio()->stopInputLevelMonitoring();
}

void MediaPageHandler::microphoneSignalLevelData()
{
    TESSEL_ASSERT_RETURN(m_MediaHandler && m_MediaHandler->GetMediaHandlerAudio());
    // Starts at 0, so the meter shows silence if the engine leaves the value alone.
    int level = 0;
    m_MediaHandler->GetMediaHandlerAudio()->getInputLevel(&level, true);
    // The meter's scale is 0 to 100; an engine reading outside it is held at the nearer end.
    emit microphoneLevelChanged(qBound(0, level, 100));
}

// ---- Ring signal

void MediaPageHandler::ringSignalFileSelected(const QUrl& fileUrl)
{
    // A path on disk is needed to read and play the sound, so a URL of another kind is ignored.
    if (!fileUrl.isLocalFile())
        return;
    const QString path = fileUrl.toLocalFile();
    // The dialog offers existing sound files; a path that is gone or holds no WAV sound would ring
    // with no sound, so it is not taken.
    if (!isWaveFile(path)) {
        qCWarning(appUi).noquote() << "Chosen ring signal file is missing or no WAV file; ignored";
        return;
    }
    m_RingSignal = path;
    // Both keys are written before updateRingSignals, which works out the list and the current
    // text from them. Setting the flag also turns ringing on again if none was chosen before.
    storeValue(kUserRingSignalFile, path);
    storeValue(kUserRingSignalEnabled, true);
    updateRingSignals();
}

void MediaPageHandler::playRingSignal()
{
    const QString file = RingSignalHelper::ringSignalFileForText(m_RingSignal, m_RingSignals);
    // With none chosen, or no file for the current text, the button stays silent.
    if (!file.isEmpty() && file != RingSignalHelper::noneRingSignal())
        Utils::Sounds::TemporaryFilePlayer::playOnce(file, this);
}

// ---- Cameras

void MediaPageHandler::populateVideoSettings(SettingsSection* section, const SettingsConfig&, QObject* parent)
{
    // Fills the camera and size lists and selects a camera before the drop-down asks for its
    // values.
    onVideoDevicesChanged();
    auto* captureDeviceDropdown = new SettingsItem(SettingsItemType::DropDown, this, T::VideoCaptureDevices, parent);
    ULM_CONNECT(captureDeviceDropdown, &SettingsItem::valueChanged, this, &MediaPageHandler::captureDeviceChanged);
    ULM_CONNECT(this, &MediaPageHandler::videoCaptureDevicesChanged, captureDeviceDropdown,
                &SettingsItem::valuesChanged);
    // Joined signal to signal: announcing a camera makes the item send valueChanged, which by the
    // connection above also runs captureDeviceChanged.
    ULM_CONNECT(this, &MediaPageHandler::videoCaptureDeviceChanged, captureDeviceDropdown,
                &SettingsItem::valueChanged);
    section->addItem(captureDeviceDropdown);
    // The switch is kept in the user's local database, so without one it is left out.
    if (m_Mode == 2 && userLocalData()) {
        auto* videoOn = new SettingsItem(SettingsItemType::SwitchWithColumn, this, T::StartCallWithVideoOn, parent);
        bindSwitch(videoOn, Ulm::Setting::UserKey(kUserStartVideoOn), false, userLocalData());
        section->addItem(videoOn);
    }
}

// Rebuilds the camera list, lets captureDeviceChanged settle on a camera and then announces the
// list and the shown name.
void MediaPageHandler::onVideoDevicesChanged()
{
    TESSEL_ASSERT_RETURN(m_MediaHandler && m_MediaHandler->GetMediaHandlerVideo());
    QList<QPointer<Video::Camera>> cameras;
    // A failed query keeps the cameras known so far.
    if (m_MediaHandler->GetMediaHandlerVideo()->getCameras(cameras)) {
        m_VideoDevices.clear();
        // A camera may be deleted while the list is held, which leaves a null QPointer; dummy
        // cameras are not offered as a choice.
        for (const QPointer<Video::Camera>& camera : cameras)
            if (camera && !camera->isDummyCamera())
                m_VideoDevices << qMakePair(camera->dispname(), camera->name());
    }
    // Has to come before the stored name is read below: it may store the camera it selects, and
    // the name shown should be that one.
    captureDeviceChanged();
    emit videoCaptureDevicesChanged(names(m_VideoDevices));
    QString shown;
    // With no camera left the shown text is empty; otherwise it is the stored camera or else the
    // first, the same choice as in getText.
    if (!m_VideoDevices.isEmpty()) {
        shown = m_VideoDevices.first().first;
        const QByteArray stored = storedBytes(kUserCaptureDevice);
        for (const auto& entry : m_VideoDevices)
            if (entry.second == stored) {
                shown = entry.first;
                break;
            }
    }
    emit videoCaptureDeviceChanged(shown);
}

// Brings the engine to the stored camera and size, then rebuilds the list of sizes for that
// camera. It runs when the user picks a camera and when cameras come or go.
void MediaPageHandler::captureDeviceChanged()
{
    TESSEL_ASSERT_RETURN(m_MediaHandler && m_MediaHandler->GetMediaHandlerVideo());
    Video* video = m_MediaHandler->GetMediaHandlerVideo();
    const Ulm::Setting::Settings user(Ulm::Setting::SettingKey::User, userLocalData(), nullptr);
    const int defaultLevel = video->defaultProfileLevel();
    int level = storedNumber(user.value(Ulm::Setting::UserKey(kUserCaptureLevel), defaultLevel, false, false),
                             defaultLevel);
    // 0 counts as no choice: with 0 stored and a default of 3, level 3 is used.
    if (level == 0)
        level = defaultLevel;
    const QByteArray device = storedBytes(kUserCaptureDevice);
    qCInfo(appUi).noquote() << QStringLiteral("device: ") + QString::fromUtf8(device);

    Video::Camera* camera = nullptr;
    if (!device.isEmpty()) {
        // A stored name is looked up exactly; a null result means that this camera is not there at
        // present.
        camera = video->findCamera(device);
    } else {
        camera = video->getCaptureCamera();
        // With nothing stored the engine's current camera is taken, and if it has none it is asked
        // to select one itself.
        if (!camera && video->selectCaptureCamera(nullptr))
            camera = video->getCaptureCamera();
    }
    // Marks that the engine's current camera stands in for a stored one that is absent. It is then
    // used without being stored, so the user's camera is taken again when it returns.
    bool fallback = false;
    if (!camera) {
        camera = video->getCaptureCamera();
        fallback = true;
        // No camera at all: the settings and the list of sizes stay as they were.
        if (!camera)
            return;
    }
    qCDebug(appUi).noquote() << "camera settings:";
    int selected = camera->selectedProfileLevel(nullptr, nullptr);
    // -1 means the camera has no level of its own yet and gets the stored one. A camera that
    // reports 4 keeps 4, even if 2 is stored.
    if (selected == -1)
        selected = level;
    camera->setSelectedProfileLevel(static_cast<Video::ProfileLevel>(selected));
    // Camera and level are stored together, and only after the engine has accepted the camera, so
    // a refused camera does not become the stored choice.
    if (!fallback && video->selectCaptureCamera(camera)) {
        storeValue(kUserCaptureDevice, camera->name());
        storeValue(kUserCaptureLevel, selected);
    }
    // The sizes belong to the camera, so those of the previous one are dropped before the new ones
    // are read.
    m_VideoSizes.clear();
    const auto levels = camera->getProfileLevels();
    qCDebug(appUi).noquote() << "supporting sizes:";
    for (auto it = levels.cbegin(); it != levels.cend(); ++it) {
        const int profile = static_cast<int>(it.key());
        m_VideoSizes.insert(profile, I18N::videoSizeText(profile));
        qCDebug(appUi).noquote() << QStringLiteral("- ") + m_VideoSizes.value(profile);
    }
    emit videoSizesChanged(sizeTexts(m_VideoSizes));
    // Sent after the list, so that the size can be found in it; the text is empty when the camera
    // does not list the selected level.
    emit videoSizeChanged(m_VideoSizes.value(selected));
}

void MediaPageHandler::videoSizeValueChanged(const QString& value)
{
    // A text that matches no size leaves 0, which captureDeviceChanged reads as the default level.
    int level = 0;
    for (auto it = m_VideoSizes.cbegin(); it != m_VideoSizes.cend(); ++it)
        if (it.value() == value) {
            level = it.key();
            break;
        }
    // Stored before the handler is checked and the signal is sent, so the choice is kept without a
    // video handler and receivers of the signal can read it.
    storeValue(kUserCaptureLevel, level);
    TESSEL_ASSERT_RETURN(m_MediaHandler && m_MediaHandler->GetMediaHandlerVideo());
    emit m_MediaHandler->GetMediaHandlerVideo()->videoDeviceChanged();
}

// ---- Test call

void MediaPageHandler::populateTestCallSettings(SettingsSection* section, const SettingsConfig& config,
                                                QObject* parent)
{
    // When the config does not allow test calls the section stays without a button.
    if (!configValue(config, kConfigTestCall))
        return;
    // The menu actions belong to the program's own Application class; under another application
    // object the cast gives null and no button is added.
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    Providers::MenuActionProvider* provider = app ? app->menuActionProvider() : nullptr;
    if (!provider)
        return;
    QAction* testCall = provider->getAction(Providers::MenuActionId::ActionTestCall);
    auto* button = new SettingsItem(SettingsItemType::Button, this, T::TestCall, parent);
    // Kept so that testCallActionChanged can reach the button when the action changes.
    m_TestCallButton = button;
    // The button triggers the menu's own action, so a test call starts in the same way from both
    // places.
    if (testCall)
        ULM_CONNECT(button, &SettingsItem::clicked, testCall, &QAction::trigger);
    else
        Ulm::nullReceiver("(testCall)");
    ULM_CONNECT(testCall, &QAction::changed, this, &MediaPageHandler::testCallActionChanged);
    section->addItem(button);
}

// Carries the action's enabled state over to the button, so that both are available at the same
// times. QAction::changed also fires for text or icon, in which case the same state is set again.
void MediaPageHandler::testCallActionChanged()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action || !m_TestCallButton)
        return;
    m_TestCallButton->setEnabled(action->isEnabled());
}

} // namespace Settings
} // namespace Utils
