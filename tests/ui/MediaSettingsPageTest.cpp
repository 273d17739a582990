// The audio and video settings page over the scripted media engine: device lists with their
// pseudo-devices and hot-plug, the output-to-input pairing, the level meter, the ring signal over
// the shipped list, the cameras and their sizes, the test-call button; the media engine
// configurator; and the widget level meter.
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/MediaEngine/IMediaHandlerAudio.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionWindow.h"
#include "ui/pc/Application.h"
#include "ui/pc/Preferences/Watcher.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Settings/MediaEngineConfigurator.h"
#include "ui/pc/Utils/Settings/Helpers/RingSignalHelper.h"
#include "ui/pc/Utils/Settings/PageContentProviders/MediaPageHandler.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"
#include "ui/pc/Utils/Settings/SettingsModel.h"
#include "ui/pc/libqml/QmlTypes.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/Utils/Settings/SettingsSection.h"
#include "ui/pc/Widgets/LevelIndicatorWidget.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Utils::Settings;
using Audio = Ulm::MediaEngine::IMediaHandlerAudio;
using Video = Ulm::MediaEngine::IMediaHandlerVideo;
using S = SettingsSectionType;
using T = SettingsItemTextId;
using Helpers::RingSignalHelper;

// Both pseudo-devices carry this one id: "Use Default" in the output and input lists and "Use
// Output Device" in the ringing list. The tests compare stored ids with it where a choice falls to
// a pseudo-device.
const QByteArray kDefaultId = Ulm::MediaEngine::MediaHandlerBase::GetDefaultOrOutputDeviceUuid();

// Names are read as UTF-8, ids stay raw bytes, and the order is kept. The page puts its
// pseudo-device in front, so the entry at position n here is the row's index n + 1. The result is
// a plain list, which lets the hot-plug tests join two of them with +.
QList<Audio::DeviceEntry> devices(std::initializer_list<std::pair<const char*, const char*>> entries)
{
    QList<Audio::DeviceEntry> list;
    for (const auto& entry : entries)
        list << Audio::DeviceEntry(QString::fromUtf8(entry.first), QByteArray(entry.second));
    return list;
}

// A signed-in session with the audio (and video, test call) settings provisioned, the media
// handler's devices scripted by each test, and the media page's handler over it.
struct MediaPage {
    // The three configuration values are set before the config is built from the session, so it
    // cannot have been built from a session without them. A test that changes a value or the
    // session afterwards has to build the config again, as the test-call and no-handler tests do.
    explicit MediaPage(int mode = 1)
    {
        session->getConfiguration()->setValue(125, true);
        session->getConfiguration()->setValue(132, true);
        session->getConfiguration()->setValue(110, true);
        config = SettingsConfig(session.get());
        config.setMode(mode);
    }
    // The handler goes first, then the sections with their rows, and both while the session is
    // still alive, since members are destroyed only after this body. Sending the DeferredDelete
    // events carries out pending deleteLater calls now; without an event loop between tests, such
    // objects could otherwise outlive the session.
    ~MediaPage()
    {
        handler.reset();
        sections.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Asks the session at each call instead of keeping a pointer, because a test may replace the
    // session. It needs a session that has a call controller.
    Audio* audio() const { return session->callController()->GetMediaHandlerAudio(); }
    Video* video() const { return session->callController()->GetMediaHandlerVideo(); }
    // The section stays owned by the sections vector. The returned pointer remains valid when
    // later calls make the vector grow, because that moves the unique_ptrs and not the sections
    // they hold. Several sections can be populated over the same handler, as the log and language
    // tests do with audio and video.
    SettingsSection* populate(S::Value type)
    {
        auto section = std::make_unique<SettingsSection>(type, nullptr);
        handler->populateSection(section.get(), config, section.get());
        sections.push_back(std::move(section));
        return sections.back().get();
    }
    // Searches the sections in the order they were populated and gives the first row with this
    // text id. A null result means that no populated section has the row, which some tests check
    // for; the others rely on the row being there. The rows must not be used after the page is
    // gone.
    SettingsItem* item(T::Value textId) const
    {
        for (const auto& section : sections)
            for (SettingsItem* row : section->items())
                if (row->getTextId() == textId)
                    return row;
        return nullptr;
    }
    // Opens a new Settings over the session's user store at each call, so it sees what the page
    // has written since. With nothing stored the result is an invalid QVariant, and several tests
    // use isValid() to tell "not written" from a stored false or empty value.
    QVariant stored(int userKey) const
    {
        return Ulm::Setting::Settings(0, session->getUserLocalDataDb()).value(Ulm::Setting::UserKey(userKey));
    }
    // Writes to the same place that stored() reads. A test that wants the page to open with a
    // choice already made calls this ahead of populate.
    void store(int userKey, const QVariant& value)
    {
        Ulm::Setting::Settings(0, session->getUserLocalDataDb()).setValue(Ulm::Setting::UserKey(userKey), value);
    }

    // Declared first so that it is destroyed last: the config, the handler and the sections below
    // are made from it or work on it.
    std::unique_ptr<Ulm::Sessions::SessionManagerBase> session = std::make_unique<Ulm::Sessions::SessionManagerBase>();
    SettingsConfig config;
    std::unique_ptr<MediaPageHandler> handler = std::make_unique<MediaPageHandler>(nullptr);
    std::vector<std::unique_ptr<SettingsSection>> sections;
};

// Gives the rows' text ids as decimal strings in row order, so one comparison checks both which
// rows exist and how they are ordered. The expected strings are enumerator values, so renumbering
// the enum changes them even if the page stays the same.
QStringList texts(const QList<SettingsItem*>& items)
{
    QStringList result;
    for (SettingsItem* item : items)
        result << QString::number(item->getTextId());
    return result;
}

// The page's device and size lines in the log, whole.
TEST(MediaPageDevices, TheLogLinesAreWrittenWhole)
{
    MediaPage page;
    page.audio()->setDeviceLists(devices({{"Speakers", "out-1"}, {"Headset", "out-2"}}), devices({{"Mic", "in-1"}}));
    page.video()->plugCamera("cam1", "Front Camera", {12, 20});
    // The capture has to start before populate, because the device and size lines are written
    // while the sections are filled.
    UiTest::LogCapture log;
    page.populate(S::Audio);
    page.populate(S::Video);
    // Index 0 is "Use Default" and 1 is "Speakers", so 2 chooses "Headset" and causes the
    // "Value::HeadsetOutputDevices: 2" line expected below.
    page.handler->setIndex(*page.item(T::HeadsetOutputDevices), 2);
    // The info lines are added only to the text shown on failure. The check itself runs on the
    // list of debug lines, where contains() compares whole entries, so a line with something extra
    // before or after the expected text does not match.
    const QStringList debug = log.lines(QtDebugMsg);
    const QString all = debug.join("\n") + "\n" + log.lines(QtInfoMsg).join("\n");
    for (const char* line : {"Updating audio devices of type Value::OutputDevices",
                             "devices of type Value::OutputDevices: { Use Default, Speakers, Headset }",
                             "Value::HeadsetOutputDevices: 2", "- Small"})
        EXPECT_TRUE(debug.contains(QString::fromLatin1(line))) << line << "\n" << all.toStdString();
}

// ---- Ring-signal list over the shipped ring_signals.xml

TEST(RingSignalList, ChoicesFollowTheStoredFileAndSwitch)
{
    // The list is filled through the reference. The size is asserted, not just expected, because
    // the at() calls that follow need the entries to exist.
    QList<Helpers::RingSignal> ringers;
    RingSignalHelper::readRingSignals(ringers);
    ASSERT_EQ(ringers.size(), 3);
    EXPECT_TRUE(ringers.at(0).isDefault);
    EXPECT_FALSE(ringers.at(1).isDefault);

    // These are the texts in the order of the shipped list. The default ringer's text has "
    // (default)" added to it, so that is also what the current choice must read when it is the
    // default.
    const QStringList shipped = {QStringLiteral("Cellular (default)"), QStringLiteral("Cordless"),
                                 QStringLiteral("KRW Airwaves")};
    struct Case {
        const char* name;
        QVariant file; // invalid: nothing stored
        QVariant enabled;
        QStringList extra; // after "Select other..."
        QString current;
    };
    // A path outside the resources becomes a choice of its own, while a resource path does not: a
    // known one shows the ringer's name and an unknown one shows nothing. The switch wins over the
    // file, so a stored false gives "None" although Cordless is stored. A switch that was not
    // stored counts as on.
    const QList<Case> cases = {
        {"nothing stored", QVariant(), QVariant(), {}, QStringLiteral("Cellular (default)")},
        {"a file of the user", QStringLiteral("C:/Sounds/bell.wav"), QVariant(), {QStringLiteral("C:/Sounds/bell.wav")},
         QStringLiteral("C:/Sounds/bell.wav")},
        {"a shipped ringer", QStringLiteral(":/sounds/Cordless.wav"), QVariant(), {}, QStringLiteral("Cordless")},
        {"an unknown resource", QStringLiteral("qrc:/sounds/x.wav"), QVariant(), {}, QString()},
        {"ringing off", QStringLiteral(":/sounds/Cordless.wav"), false, {}, QStringLiteral("None")},
        {"ringing on", QStringLiteral(":/sounds/KRW_Airwaves.wav"), true, {}, QStringLiteral("KRW Airwaves")},
    };
    // A new session for each case keeps the stored file and switch of one case out of the next.
    for (const Case& c : cases) {
        Ulm::Sessions::SessionManagerBase session;
        Ulm::Setting::Settings user(0, session.getUserLocalDataDb());
        if (c.file.isValid())
            user.setValue(Ulm::Setting::UserKey(66), c.file);
        if (c.enabled.isValid())
            user.setValue(Ulm::Setting::UserKey(67), c.enabled);
        QList<StringsPair> choices;
        // Starting from a wrong value proves that the function overwrites it. This matters for the
        // unknown resource, where the expected result is empty: a function that left the argument
        // alone would hand back "stale".
        QString current = QStringLiteral("stale");
        RingSignalHelper::buildRingSignalList(choices, current, ringers, Ulm::Setting::UserKey(66),
                                              Ulm::Setting::UserKey(67), session.getUserLocalDataDb());
        // For the user's file the full list is "Select other...", the file, the three shipped
        // ringers and "None", six entries. The other cases have five, since nothing is inserted.
        EXPECT_EQ(RingSignalHelper::ringSignalTexts(choices),
                  QStringList{QStringLiteral("Select other...")} + c.extra + shipped + QStringList{QStringLiteral("None")})
            << c.name;
        EXPECT_EQ(current, c.current) << c.name;
        // "None" maps to a marker text and not to an empty one, because empty already has two
        // meanings: "Select other..." and a text that is not in the list. A caller has to deal
        // with "Select other..." before the lookup, as the result cannot tell it from an unknown
        // text.
        EXPECT_EQ(RingSignalHelper::ringSignalFileForText(QStringLiteral("None"), choices),
                  QStringLiteral("none-ring-signal"));
        EXPECT_EQ(RingSignalHelper::ringSignalFileForText(QStringLiteral("Select other..."), choices), QString());
        EXPECT_EQ(RingSignalHelper::ringSignalFileForText(QStringLiteral("Cordless"), choices),
                  QStringLiteral(":/sounds/Cordless.wav"));
        EXPECT_EQ(RingSignalHelper::ringSignalFileForText(QStringLiteral("nothing like it"), choices), QString());
    }

    // Without ring signals only the two fixed choices remain.
    QList<StringsPair> choices;
    QString current;
    // The database pointer is null here, so the list must also be built when there is no store to
    // read the file and the switch from.
    RingSignalHelper::buildRingSignalList(choices, current, {}, Ulm::Setting::UserKey(66), Ulm::Setting::UserKey(67),
                                          nullptr);
    EXPECT_EQ(RingSignalHelper::ringSignalTexts(choices),
              (QStringList{QStringLiteral("Select other..."), QStringLiteral("None")}));
}

// ---- Audio devices

TEST(MediaPageDevices, ListsStartWithThePseudoDevicesAndShowTheStoredOne)
{
    MediaPage page;
    page.audio()->setDeviceLists(devices({{"Speakers (Realtek Audio)", "out-rt"}, {"Headset Earphone (USB Headset)", "out-usb"}}),
                                 devices({{"Microphone (Realtek Audio)", "in-rt"}}));
    // Key 43 holds the id of the output device, 44 that of the input. Only the output is stored,
    // so the input row shows how a missing choice is presented.
    page.store(43, QByteArray("out-usb"));
    page.populate(S::Audio);

    EXPECT_EQ(page.item(T::HeadsetOutputDevices)->getValues(),
              (QStringList{"Use Default", "Speakers (Realtek Audio)", "Headset Earphone (USB Headset)"}));
    EXPECT_EQ(page.item(T::HeadsetInputDevices)->getValues(), (QStringList{"Use Default", "Microphone (Realtek Audio)"}));
    EXPECT_EQ(page.item(T::RingingDevices)->getValues(),
              (QStringList{"Use Output Device", "Speakers (Realtek Audio)", "Headset Earphone (USB Headset)"}));
    // The two lists name their first entry differently but give it the same id, so a stored
    // default means the pseudo-device in either list.
    EXPECT_EQ(page.handler->outputDevices().first().second, kDefaultId);
    EXPECT_EQ(page.handler->ringingDevices().first().second, kDefaultId);
    EXPECT_EQ(page.item(T::HeadsetOutputDevices)->getValue(), QStringLiteral("Headset Earphone (USB Headset)"));
    EXPECT_EQ(page.item(T::HeadsetInputDevices)->getValue(), QStringLiteral("Use Default")) << "nothing stored";
    EXPECT_EQ(page.item(T::RingingDevices)->getValue(), QStringLiteral("Use Output Device"));

    // Rows of the audio section in mode 1, and the output rows without their divider.
    EXPECT_EQ(texts(page.sections.back()->items()),
              (QStringList{"39", "47", "40", "46", "56", "45", "49", "51"}));
    // The flag tells the view whether to draw a divider at the row; the output row has none, while
    // the ringing row keeps its own.
    EXPECT_FALSE(page.item(T::HeadsetOutputDevices)->showSeperator());
    EXPECT_TRUE(page.item(T::RingingDevices)->showSeperator());
}

// With no devices the pseudo-device is the single entry, so a refresh has to land on index 0. The
// spy is created after populate, so the one signal counted comes from the explicit refresh and not
// from filling the section.
TEST(MediaPageDevices, WithoutDevicesOnlyThePseudoDevicesAreOffered)
{
    MediaPage page;
    page.populate(S::Audio);
    QSignalSpy index(page.handler.get(), &MediaPageHandler::headsetOutputDeviceIndexChanged);
    page.handler->onAudioDevicesChanged();
    EXPECT_EQ(page.item(T::HeadsetOutputDevices)->getValues(), QStringList{"Use Default"});
    EXPECT_EQ(page.item(T::RingingDevices)->getValues(), QStringList{"Use Output Device"});
    ASSERT_EQ(index.count(), 1);
    EXPECT_EQ(index.first().first().toInt(), 0);
}

// Unplugging changes what the rows show, not what is stored. The stored id is what lets the rows
// find the headset again when it returns, so a hot-plug must not write the fallback to keys 43 and
// 44.
TEST(MediaPageDevices, HotPlugMovesAnUnpluggedDeviceToTheDefaultAndStoresIt)
{
    MediaPage page;
    const auto realtekOut = devices({{"Speakers (Realtek Audio)", "out-rt"}});
    const auto realtekIn = devices({{"Microphone (Realtek Audio)", "in-rt"}});
    page.audio()->setDeviceLists(realtekOut + devices({{"Headset Earphone (USB Headset)", "out-usb"}}),
                                 realtekIn + devices({{"Headset Microphone (USB Headset)", "in-usb"}}));
    page.store(43, QByteArray("out-usb"));
    page.store(44, QByteArray("in-usb"));
    page.populate(S::Audio);
    SettingsItem* output = page.item(T::HeadsetOutputDevices);
    SettingsItem* input = page.item(T::HeadsetInputDevices);
    // Filling the section gives the rows their texts but no index; the first change of the device
    // lists sets it. Code that reads the index straight after populate therefore gets -1 even
    // though a device is stored.
    EXPECT_EQ(output->getCurrentIndex(), -1) << "the rows start without an index";

    // A device comes: the rows take the stored devices' indexes; the ids stay.
    page.audio()->setOutputDeviceList(realtekOut + devices({{"Headset Earphone (USB Headset)", "out-usb"},
                                                            {"HDMI Output", "out-hdmi"}}));
    // "Use Default" is 0, the speakers are 1 and the stored headset is 2; the new output comes
    // behind it at 3.
    EXPECT_EQ(output->getCurrentIndex(), 2);
    // Only the output list was changed, yet the input row has its index too: one change refreshes
    // both rows.
    EXPECT_EQ(input->getCurrentIndex(), 2);
    EXPECT_EQ(page.stored(43).toByteArray(), QByteArray("out-usb"));
    EXPECT_EQ(page.stored(44).toByteArray(), QByteArray("in-usb"));

    // The headset goes: the rows show the pseudo-devices, and the stored choice stays for when the
    // headset comes back.
    page.audio()->setDeviceLists(realtekOut, realtekIn);
    // The stored ids are in neither list now, so both rows fall to index 0. The value follows the
    // index, and the output row reads "Use Default" below.
    EXPECT_EQ(output->getCurrentIndex(), 0);
    EXPECT_EQ(input->getCurrentIndex(), 0);
    EXPECT_EQ(page.stored(43).toByteArray(), QByteArray("out-usb"));
    EXPECT_EQ(page.stored(44).toByteArray(), QByteArray("in-usb"));
    EXPECT_EQ(output->getValue(), QStringLiteral("Use Default"));
    page.audio()->setDeviceLists(realtekOut + devices({{"Headset Earphone (USB Headset)", "out-usb"}}),
                                 realtekIn + devices({{"Headset Microphone (USB Headset)", "in-usb"}}));
    // Nothing was chosen in between. Index 2 comes from finding the kept ids in the new lists.
    EXPECT_EQ(output->getCurrentIndex(), 2);
    EXPECT_EQ(input->getCurrentIndex(), 2);
    EXPECT_EQ(output->getValue(), QStringLiteral("Headset Earphone (USB Headset)"));

    // A failing query leaves the lists as they were.
    page.audio()->setDeviceQueriesFail(true);
    // The failure is switched on before the lists are emptied, so the change reaches a page whose
    // queries already fail. Three values remain: the default, the speakers and the headset. An
    // empty list taken as an answer would have left one.
    page.audio()->setDeviceLists({}, {});
    EXPECT_EQ(output->getValues().size(), 3);
}

// A headset for output and another microphone: devices coming and going keep both choices; only a
// choice of the user pairs the input.
TEST(MediaPageDevices, HotPlugKeepsAnUnpairedInputChoice)
{
    // The stored output is the headset and the stored input is the other microphone, a pair that
    // the pairing by name would not produce. If a hot-plug ran the pairing, key 44 would turn into
    // "in-usb".
    MediaPage page;
    const auto outputs = devices({{"Speakers (Realtek Audio)", "out-rt"}, {"Headset Earphone (USB Headset)", "out-usb"}});
    page.audio()->setDeviceLists(outputs, devices({{"Microphone (Realtek Audio)", "in-rt"},
                                                   {"Headset Microphone (USB Headset)", "in-usb"}}));
    page.store(43, QByteArray("out-usb"));
    page.store(44, QByteArray("in-rt"));
    page.populate(S::Audio);
    // The second round announces the same list again, which shows that repeated refreshes do not
    // shift the choices.
    for (int round = 0; round < 2; ++round) {
        page.audio()->setOutputDeviceList(outputs + devices({{"HDMI Output", "out-hdmi"}}));
        EXPECT_EQ(page.stored(43).toByteArray(), QByteArray("out-usb")) << round;
        EXPECT_EQ(page.stored(44).toByteArray(), QByteArray("in-rt")) << round;
        EXPECT_EQ(page.item(T::HeadsetOutputDevices)->getValue(), QStringLiteral("Headset Earphone (USB Headset)"));
        EXPECT_EQ(page.item(T::HeadsetInputDevices)->getValue(), QStringLiteral("Microphone (Realtek Audio)"));
        EXPECT_EQ(page.item(T::HeadsetInputDevices)->getCurrentIndex(), 1);
    }
    // The user's own choice of the output still pairs the headset's microphone.
    page.item(T::HeadsetOutputDevices)->setCurrentIndex(1);
    // The row already stands at the headset, so index 1 is chosen first to make this a real
    // change. Choosing 2 then runs the pairing, and the stored input moves from "in-rt" to
    // "in-usb".
    page.item(T::HeadsetOutputDevices)->setCurrentIndex(2);
    EXPECT_EQ(page.stored(44).toByteArray(), QByteArray("in-usb"));
}

// Choosing an output has two steps: the index stores the id and pairs the input, and the value
// makes the engine apply the choice. The test checks them in that order, then the pairing function
// alone.
TEST(MediaPageDevices, ChoosingAnOutputPairsTheNearestInput)
{
    MediaPage page;
    page.audio()->setDeviceLists(devices({{"Speakers (Realtek Audio)", "out-rt"}, {"Headset Earphone (USB Headset)", "out-usb"}}),
                                 devices({{"Microphone (Realtek Audio)", "in-rt"}, {"Headset Microphone (USB Headset)", "in-usb"}}));
    page.populate(S::Audio);
    // This gives the rows their first indexes. Done before the spy exists, it keeps that first
    // announcement out of the count, so the single signal below is the one from the pairing.
    page.handler->onAudioDevicesChanged();
    QSignalSpy paired(page.handler.get(), &MediaPageHandler::headsetInputDeviceIndexChanged);
    // Filling the page may already have applied devices, so the later check is against this count
    // and not against zero.
    const int appliesBefore = page.audio()->deviceApplies();
    QSignalSpy engine(page.audio(), &Audio::audioDeviceChanged);

    // The pairing looks for the input whose name is closest to the chosen output's. That is the
    // headset microphone at index 2, and it is stored, announced and shown on the input row
    // without a call on that row.
    page.item(T::HeadsetOutputDevices)->setCurrentIndex(2);
    EXPECT_EQ(page.stored(43).toByteArray(), QByteArray("out-usb"));
    ASSERT_EQ(paired.count(), 1);
    EXPECT_EQ(paired.first().first().toInt(), 2);
    EXPECT_EQ(page.stored(44).toByteArray(), QByteArray("in-usb"));
    EXPECT_EQ(page.item(T::HeadsetInputDevices)->getCurrentIndex(), 2);

    // The view sets the row's value; the engine applies the choice and announces it.
    page.item(T::HeadsetOutputDevices)->setValue(QStringLiteral("Headset Earphone (USB Headset)"));
    // The count covers both steps since the baseline, so the index and the value together lead to
    // one apply and one announcement, not one for each.
    EXPECT_EQ(page.audio()->deviceApplies(), appliesBefore + 1);
    EXPECT_EQ(engine.count(), 1);

    // Choosing the output "Use Default" pairs the input "Use Default".
    page.item(T::HeadsetOutputDevices)->setCurrentIndex(0);
    EXPECT_EQ(page.stored(44).toByteArray(), kDefaultId);

    // The pairing by itself: distances 23 and 4 against a name of 30 characters; the pseudo-device
    // is of the other kind.
    const MediaPageHandler::DeviceList inputs = {{"Use Default", kDefaultId},
                                                 {"Microphone (Realtek Audio)", "in-rt"},
                                                 {"Headset Microphone (USB Headset)", "in-usb"}};
    // The partner is an index into the inputs list with the pseudo-device counted at 0; -1 means
    // that no input is close enough.
    struct Case {
        QString output;
        QByteArray id;
        int partner;
    };
    // "Headset Earphone" becomes "Headset Microphone" in 4 edits, while the other microphone needs
    // 23, so the first case gives index 2. The default's id pairs with the default at 0.
    // "Bluetooth XYZ" is near to nothing and an empty name has nothing to compare, so both give
    // -1.
    const QList<Case> cases = {
        {"Headset Earphone (USB Headset)", "out-usb", 2},
        {"Use Default", kDefaultId, 0},
        {"Bluetooth XYZ", "out-bt", -1},
        {"", "out-empty", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MediaPageHandler::findSimilarDevice({c.output, c.id}, inputs), c.partner) << c.output.toStdString();
}

// The list is the default at 0, two devices called "USB Audio" at 1 and 2, and a nameless one at
// 3. The choice goes by index and the id at that index is stored, so index 2 must give "out-2". A
// lookup by name would stop at the first of the two.
TEST(MediaPageDevices, EqualAndEmptyNamesAreTellApartByTheirIds)
{
    MediaPage page;
    page.audio()->setDeviceLists(devices({{"USB Audio", "out-1"}, {"USB Audio", "out-2"}, {"", "out-empty"}}), {});
    page.populate(S::Audio);
    SettingsItem* output = page.item(T::HeadsetOutputDevices);
    output->setCurrentIndex(2);
    EXPECT_EQ(page.stored(43).toByteArray(), QByteArray("out-2"));
    EXPECT_EQ(output->getValue(), QStringLiteral("USB Audio"));
    output->setCurrentIndex(3);
    EXPECT_EQ(page.stored(43).toByteArray(), QByteArray("out-empty"));
    EXPECT_EQ(output->getValue(), QStringLiteral("Use Default")) << "a nameless device shows the default's name";
}

TEST(MediaPageDevices, AnIndexOutsideTheListIsRefusedAndLogged)
{
    MediaPage page;
    page.audio()->setDeviceLists(devices({{"A", "out-a"}, {"B", "out-b"}}), {});
    page.populate(S::Audio);
    // Stored after the rows exist, to have a known value that both refused calls must leave in
    // place.
    page.store(43, QByteArray("out-a"));
    UiTest::LogCapture log;
    SettingsItem* output = page.item(T::HeadsetOutputDevices);
    // The default, A and B make three entries, so 0 to 2 are valid and 3 is the first index
    // beyond. The call still returns true: the result tells whether the row belongs to this page,
    // not whether something was stored.
    EXPECT_TRUE(page.handler->setIndex(*output, 3));
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Index 3 out of bounds (3)")));
    // The lower end needs its own check, because -1 is the index rows have before the first
    // refresh.
    EXPECT_TRUE(page.handler->setIndex(*output, -1));
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Index -1 out of bounds (3)")));
    EXPECT_EQ(page.stored(43).toByteArray(), QByteArray("out-a"));
    // Rows whose choice arrives as text take no index; other rows are not this page's.
    EXPECT_TRUE(page.handler->setIndex(*page.item(T::RingSignals), 1));
    // False means that this page does not take an index for the row, which leaves it to the
    // caller; nothing is reported as out of bounds.
    EXPECT_FALSE(page.handler->setIndex(*page.item(T::InputLevelIndicator), 1));
}

// The same section type gives other rows in mode 2: the two ringing rows are absent and the muted
// switch appears. With nothing stored the switch is off, and turning it on writes key 53 at once.
TEST(MediaPageDevices, MediaOnlyModeHasTheMutedSwitchAndNoRinging)
{
    MediaPage page(2);
    page.populate(S::Audio);
    EXPECT_EQ(page.item(T::RingingDevices), nullptr);
    EXPECT_EQ(page.item(T::RingSignals), nullptr);
    SettingsItem* muted = page.item(T::StartCallWithAudioMuted);
    ASSERT_TRUE(muted);
    EXPECT_FALSE(muted->isOn());
    muted->setOn(true);
    EXPECT_TRUE(page.stored(53).toBool());
    EXPECT_EQ(muted->getDescription(), QStringLiteral("Always start with my audio muted"));
}

TEST(MediaPageDevices, NoMediaHandlerIsLoggedAndLeavesTheListsEmpty)
{
    // This builds a session without a call controller, which is how the page comes to have no
    // media handler. The page's audio() and video() helpers must not be called in this test.
    Ulm::Sessions::SessionParts parts;
    parts.callController = false;
    MediaPage page;
    // The page is first made with a full session and then given this one, before the handler has
    // populated anything from the old one. The config is built again below because the first one
    // was made from the session that is destroyed here.
    page.session = std::make_unique<Ulm::Sessions::SessionManagerBase>(nullptr, parts);
    page.session->getConfiguration()->setValue(125, true);
    page.config = SettingsConfig(page.session.get());
    UiTest::LogCapture log;
    page.populate(S::Audio);
    EXPECT_TRUE(page.handler->outputDevices().isEmpty());
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "m_MediaHandler && m_MediaHandler->GetMediaHandlerAudio() failed"));
    // Activating the page normally starts the level monitor. Without an audio handler it has to
    // stay stopped.
    page.handler->setActive(true);
    EXPECT_FALSE(page.handler->isLevelMonitorRunning());
}

// A chosen output device is kept in the user's settings file: a new start of the program (a
// child process with its own home) shows it again.
TEST(MediaPageDevices, AChosenOutputIsShownAgainAfterARestart)
{
    // In this style the child runs the test program anew instead of going on from a fork, so it
    // starts without anything the parent holds in memory. What the second run shows must therefore
    // come from the file.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The folder is made and exported before the first child starts. Children inherit the
    // environment, so both runs get the same home, and the settings file of the first is there for
    // the second.
    TestSupport::TempDir home("tessel-media-restart");
    ::setenv("TESSEL_UI_TEST_HOME", home.str().c_str(), 1);
    // Both runs need the same file and the same device lists, so they share this. It has to be
    // called before populate, which reads the stored choices and the lists.
    const auto bound = [](MediaPage& page) {
        page.session->getUserLocalDataDb()->setFile(QDir::homePath() + QStringLiteral("/data/user_setting.ini"));
        page.audio()->setDeviceLists(devices({{"Speakers (Realtek Audio)", "out-rt"},
                                              {"Headset Earphone (USB Headset)", "out-usb"}}),
                                     devices({{"Microphone (Realtek Audio)", "in-rt"},
                                              {"Headset Microphone (USB Headset)", "in-usb"}}));
    };
    // Expectations that fail inside a child are not counted by the parent, so the results are
    // collected in a list and turned into the exit code and the closing message. The inner braces
    // destroy the page and its session before finish ends the process.
    EXPECT_EXIT(
        {
            QStringList failures;
            {
                MediaPage page;
                bound(page);
                page.populate(S::Audio);
                page.item(T::HeadsetOutputDevices)->setCurrentIndex(2);
                UiTest::check(failures, page.stored(43).toByteArray() == "out-usb", QStringLiteral("output stored"));
            }
            UiTest::finish(failures, "FIRST RUN DONE", false);
        },
        ::testing::ExitedWithCode(0), "FIRST RUN DONE");
    // This run chooses nothing and only reads the rows. The input was not chosen in the first run
    // either: it is read back because the pairing stored it together with the output.
    EXPECT_EXIT(
        {
            QStringList failures;
            {
                MediaPage page;
                bound(page);
                page.populate(S::Audio);
                const QString output = page.item(T::HeadsetOutputDevices)->getValue();
                const QString input = page.item(T::HeadsetInputDevices)->getValue();
                UiTest::check(failures, output == QStringLiteral("Headset Earphone (USB Headset)"),
                              QStringLiteral("output read back: ") + output);
                UiTest::check(failures, input == QStringLiteral("Headset Microphone (USB Headset)"),
                              QStringLiteral("paired input read back: ") + input);
            }
            UiTest::finish(failures, "SECOND RUN DONE");
        },
        ::testing::ExitedWithCode(0), "SECOND RUN DONE");
    ::unsetenv("TESSEL_UI_TEST_HOME");
}

TEST(MediaPageDevices, ALanguageChangeRebuildsTheListsAndAnnouncesTheIndexes)
{
    MediaPage page;
    page.audio()->setDeviceLists(devices({{"A", "out-a"}}), devices({{"B", "in-b"}}));
    page.video()->plugCamera("cam", "Camera", {12, 31});
    page.populate(S::Audio);
    page.populate(S::Video);
    // The spies start after both sections are filled, so they count what the language change
    // causes and not the announcements of populate.
    QSignalSpy outputs(page.handler.get(), &MediaPageHandler::audioOutputDevicesChanged);
    QSignalSpy index(page.handler.get(), &MediaPageHandler::headsetOutputDeviceIndexChanged);
    QSignalSpy ringers(page.handler.get(), &MediaPageHandler::ringSignalsChanged);
    QSignalSpy sizes(page.handler.get(), &MediaPageHandler::videoSizesChanged);
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers the event before it returns, so the signals can be counted right away
    // without an event loop.
    QCoreApplication::sendEvent(page.handler.get(), &change);
    ASSERT_EQ(outputs.count(), 1);
    EXPECT_EQ(outputs.first().first().toStringList(), (QStringList{"Use Default", "A"}));
    EXPECT_EQ(index.count(), 1);
    ASSERT_EQ(ringers.count(), 1);
    EXPECT_EQ(ringers.first().first().toStringList().first(), QStringLiteral("Select other..."));
    ASSERT_EQ(sizes.count(), 1);
    // The camera offers levels 12 and 31, and these give the names "Small" and "HD" in the list.
    EXPECT_EQ(sizes.first().first().toStringList(), (QStringList{"Small", "HD"}));
}

// ---- Level meter

TEST(MediaPageLevel, TheLevelIsReadOnlyWhileThePageIsActive)
{
    MediaPage page;
    page.handler->setActive(true); // before the section exists: nothing to start
    EXPECT_EQ(page.audio()->levelStarts(), 0);

    // Two readings lie outside the scale of 0 to 100 on purpose, one at each end. When the
    // sequence is used up, its last reading is repeated, which supplies the fifth level below.
    page.audio()->setLevelSequence({10, 55, 150, -5});
    page.populate(S::Audio);
    SettingsItem* meter = page.item(T::InputLevelIndicator);
    ASSERT_TRUE(meter);
    QSignalSpy levels(page.handler.get(), &MediaPageHandler::microphoneLevelChanged);
    // The page is still active from the call made before the section existed. It is set inactive
    // first so that the next call is a change and starts the monitor.
    page.handler->setActive(false);
    page.handler->setActive(true);
    EXPECT_TRUE(page.audio()->isLevelMonitoring());
    EXPECT_TRUE(page.handler->isLevelMonitorRunning());
    // The readings come in over time, so the event loop has to run here. Repeated values are
    // announced as well: the two zeros at the end of the expected list come from two readings of
    // -5.
    ASSERT_TRUE(QTest::qWaitFor([&] { return levels.count() >= 5; }, 20000));
    QList<int> seen;
    for (int i = 0; i < 5; ++i)
        seen << levels.at(i).first().toInt();
    // Readings outside the meter's scale are held at its ends.
    EXPECT_EQ(seen, (QList<int>{10, 55, 100, 0, 0}));
    EXPECT_EQ(meter->getLevel(), 0);

    page.handler->setActive(false);
    EXPECT_FALSE(page.handler->isLevelMonitorRunning());
    EXPECT_FALSE(page.audio()->isLevelMonitoring());
    // One stop in total shows that the earlier setActive(false) did not ask the engine either,
    // since no monitoring had been started then.
    EXPECT_EQ(page.audio()->levelStops(), 1);
    page.handler->setActive(false); // already stopped: the engine is not asked again
    EXPECT_EQ(page.audio()->levelStops(), 1);
    EXPECT_EQ(page.audio()->levelStarts(), 1);
}

// ---- Ring signal on the page

TEST(MediaPageRingSignal, ChoicesAreStoredAndUnknownTextsRefused)
{
    MediaPage page;
    page.store(66, QStringLiteral(":/sounds/Cordless.wav"));
    page.populate(S::Audio);
    SettingsItem* ring = page.item(T::RingSignals);
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->getValue(), QStringLiteral("Cordless"));
    EXPECT_EQ(ring->getDescription(), QStringLiteral("Ringtone"));

    QSignalSpy dialog(ring, &SettingsItem::openFileDialog);
    // "Select other..." is an action, not a value: it makes the row ask for a file dialog with
    // this title and filter. The ring signal remains Cordless and key 67 is not written, so a
    // cancelled dialog needs nothing undone.
    ring->setValue(QStringLiteral("Select other..."));
    ASSERT_EQ(dialog.count(), 1);
    EXPECT_EQ(dialog.first().at(0).toString(), QStringLiteral("Open Sound File"));
    EXPECT_EQ(dialog.first().at(1).toString(), QString());
    EXPECT_EQ(dialog.first().at(2).toStringList(), QStringList{"Sound files (*.wav)"});
    EXPECT_EQ(page.handler->ringSignal(), QStringLiteral("Cordless"));
    EXPECT_FALSE(page.stored(67).isValid());

    // "None" writes only the switch. The file under key 66 is kept, so it still names the last
    // ringer while ringing is off.
    EXPECT_TRUE(page.handler->setText(*ring, QStringLiteral("None")));
    EXPECT_FALSE(page.stored(67).toBool());
    EXPECT_EQ(page.stored(66).toString(), QStringLiteral(":/sounds/Cordless.wav"));

    // Choosing a ringer writes both keys, the file and the switch. Without the second the page
    // would still show "None" after the switch was turned off above.
    EXPECT_TRUE(page.handler->setText(*ring, QStringLiteral("KRW Airwaves")));
    EXPECT_TRUE(page.stored(67).toBool());
    EXPECT_EQ(page.stored(66).toString(), QStringLiteral(":/sounds/KRW_Airwaves.wav"));

    // A text that is no choice stores nothing.
    EXPECT_FALSE(page.handler->setText(*ring, QStringLiteral("Bell from elsewhere")));
    EXPECT_EQ(page.stored(66).toString(), QStringLiteral(":/sounds/KRW_Airwaves.wav"));
    EXPECT_EQ(page.handler->ringSignal(), QStringLiteral("KRW Airwaves"));
}

TEST(MediaPageRingSignal, AChosenWaveFileBecomesAChoiceOthersAreIgnored)
{
    TestSupport::TempDir dir("tessel-ring");
    const QString wave = QString::fromStdString((dir / "bell.wav").string());
    // This file ends in .wav but holds plain text, so it can only be refused by looking at its
    // content.
    const QString text = QString::fromStdString((dir / "notes.wav").string());
    {
        // The braces close both files, which writes their data out, before the page reads them.
        QFile file(wave);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The length of 16 has to be given because the literal contains zero bytes, at which a
        // plain C string would end. With the 28 bytes that follow, the file has 44 bytes; the size
        // field 0x24 is 36, the length after the first 8 bytes, as RIFF counts it.
        file.write(QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16) + QByteArray(28, '\0'));
        QFile other(text);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("just some text, no sound at all");
    }
    MediaPage page;
    // Ringing starts switched off, so the row reads "None". A refused file must leave it so, and
    // an accepted one must visibly switch it on.
    page.store(67, false);
    page.populate(S::Audio);
    SettingsItem* ring = page.item(T::RingSignals);
    ASSERT_EQ(ring->getValue(), QStringLiteral("None"));

    const QString missing = QString::fromStdString((dir / "gone.wav").string());
    for (const QUrl& url : {QUrl::fromLocalFile(missing), QUrl::fromLocalFile(text),
                            QUrl(QStringLiteral("https://example.org/bell.wav"))}) {
        // Emitting the row's signal takes the place of the file dialog. The three addresses are a
        // missing file, a file that is no sound and one that is not local. After each, the row
        // still reads "None" and no file is stored.
        emit ring->fileSelected(url);
        EXPECT_EQ(ring->getValue(), QStringLiteral("None")) << url.toString().toStdString();
        EXPECT_FALSE(page.stored(66).isValid());
    }

    QSignalSpy values(ring, &SettingsItem::valuesChanged);
    emit ring->fileSelected(QUrl::fromLocalFile(wave));
    // The local path is stored, not the URL that came with the signal. The path is also the text
    // of the new choice, which takes the place right after "Select other...", index 1.
    EXPECT_EQ(page.stored(66).toString(), wave);
    EXPECT_TRUE(page.stored(67).toBool());
    EXPECT_EQ(ring->getValue(), wave);
    EXPECT_EQ(ring->getValues().value(1), wave);
    // The list must be announced as changed so that the view can load the new entry. How often
    // that happens is left open.
    EXPECT_GE(values.count(), 1);
}

// The drop-down control over a row, as the settings view loads it.
struct DropDownControl {
    // The types are registered and the row is put into the context before the component is
    // created, because its import and its binding to "row" are resolved then. If creation fails,
    // control and combo stay null and errors holds the reason, so tests assert combo before using
    // the view.
    explicit DropDownControl(SettingsItem* item)
    {
        registerQmlTypes();
        engine.rootContext()->setContextProperty(QStringLiteral("row"), item);
        QQmlComponent component(&engine);
        component.setData("import QtQuick 2.15\nimport \"qrc:/modules/Quillon/Controls/Settings/\"\n"
                          "KorvelSettingsComboBox { width: 300; settingsItem: row }",
                          QUrl(QStringLiteral("qrc:/DropDownTest.qml")));
        control.reset(component.create());
        errors = component.errorString();
        combo = control ? control->findChild<QObject*>(QStringLiteral("settingsComboBox")) : nullptr;
    }
    // The user picks the entry of that text in the open list.
    void choose(const QString& text)
    {
        const int index = entries().indexOf(text);
        // Setting the index from code does not emit "activated", which a combo box sends only for
        // a choice made by the user. Both are therefore done here, the index first, as in a real
        // pick. A text that is not in the list gives index -1.
        combo->setProperty("currentIndex", index);
        QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, index));
    }
    QStringList entries() const { return control->property("entries").toStringList(); }
    QString shown() const { return combo->property("currentText").toString(); }

    // Declared before the control so that the control is destroyed first, while its engine still
    // exists. The combo pointer belongs to the control and is not deleted separately.
    QQmlEngine engine;
    std::unique_ptr<QObject> control;
    QObject* combo = nullptr;
    QString errors;
};

// "Select other..." asks for a file each time it is chosen; a taken file becomes the shown entry;
// a text the page refuses is neither kept nor reported, and reaches the page again next time.
TEST(MediaPageRingSignal, SelectOtherOpensTheDialogEachTimeAndTheControlShowsThePagesValue)
{
    TestSupport::TempDir dir("tessel-ring-again");
    const QString wave = QString::fromStdString((dir / "bell.wav").string());
    {
        QFile file(wave);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16) + QByteArray(28, '\0'));
    }
    const QString other = QStringLiteral("Select other...");
    struct Case {
        const char* name;
        bool takeFile;
    };
    for (const Case& c : {Case{"dialog cancelled", false}, Case{"a wave file taken", true}}) {
        SCOPED_TRACE(c.name);
        MediaPage page;
        page.store(66, QStringLiteral(":/sounds/Cordless.wav"));
        page.populate(S::Audio);
        SettingsItem* ring = page.item(T::RingSignals);
        ASSERT_TRUE(ring);
        DropDownControl view(ring);
        ASSERT_TRUE(view.combo) << view.errors.toStdString();
        EXPECT_EQ(view.shown(), "Cordless");
        QSignalSpy dialog(ring, &SettingsItem::openFileDialog);
        QSignalSpy reported(ring, &SettingsItem::settingsChanged);
        // The pick moves the combo itself to "Select other...". The control then has to return to
        // the value that the page reports, which is what the shown text is compared with.
        view.choose(other);
        EXPECT_EQ(dialog.count(), 1);
        if (c.takeFile) {
            emit ring->fileSelected(QUrl::fromLocalFile(wave));
            // The list is reloaded a moment after it changed; then the file's entry shows.
            EXPECT_TRUE(QTest::qWaitFor([&] { return view.shown() == wave; }, 10000)) << view.shown().toStdString();
        } else {
            EXPECT_EQ(view.shown(), "Cordless");
        }
        // This works only because the control went back to the page's value. If "Select other..."
        // had stayed as the row's value, choosing it again would be no change and the dialog count
        // would remain 1.
        view.choose(other);
        EXPECT_EQ(dialog.count(), 2);
        EXPECT_EQ(view.shown(), c.takeFile ? wave : QStringLiteral("Cordless"));
        EXPECT_EQ(reported.count(), 0) << "choosing a file is no setting of its own";
    }

    // A text that is no choice.
    MediaPage page;
    page.store(66, QStringLiteral(":/sounds/Cordless.wav"));
    page.populate(S::Audio);
    SettingsItem* ring = page.item(T::RingSignals);
    QSignalSpy reported(ring, &SettingsItem::settingsChanged);
    UiTest::LogCapture log;
    ring->setValue(QStringLiteral("Bell from elsewhere"));
    EXPECT_EQ(reported.count(), 0);
    EXPECT_EQ(ring->getValue(), "Cordless");
    // The same refused text is set a second time. Had the row kept it, this call would be no
    // change and would not reach the page; two warnings in the log prove that it did.
    ring->setValue(QStringLiteral("Bell from elsewhere"));
    EXPECT_EQ(log.count(QtWarningMsg, "Unknown ring signal ignored"), 2);
    // A choice is kept and reported.
    ring->setValue(QStringLiteral("None"));
    EXPECT_EQ(reported.count(), 1);
    EXPECT_EQ(ring->getValue(), "None");
}

// The picked camera stays shown when a hot-plug reorders the list.
TEST(MediaPageVideo, ThePickedCameraStaysShownWhenTheListIsReordered)
{
    MediaPage page;
    page.video()->plugCamera("cam-front", "Front Camera");
    page.video()->plugCamera("cam-usb", "USB Camera");
    page.populate(S::Video);
    SettingsItem* camera = page.item(T::VideoCaptureDevices);
    ASSERT_TRUE(camera);
    DropDownControl view(camera);
    ASSERT_TRUE(view.combo) << view.errors.toStdString();
    view.choose(QStringLiteral("USB Camera"));
    EXPECT_EQ(view.shown(), "USB Camera");
    // Removing the front camera and plugging it in again puts it at the end, so the order turns
    // from front, USB to USB, front. The picked camera moves from index 1 to 0.
    page.video()->unplugCamera("cam-front");
    page.video()->plugCamera("cam-front", "Front Camera");
    const QStringList reordered{"USB Camera", "Front Camera"};
    // The control reloads its entries a moment after the list changed, so the new order is waited
    // for before the shown entry is judged. A control that kept its index 1 would now show the
    // front camera.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.entries() == reordered; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.shown() == "USB Camera"; }, 2000)) << view.shown().toStdString();
    EXPECT_EQ(view.combo->property("currentIndex").toInt(), 0);
}

// ---- Cameras

TEST(MediaPageVideo, CameraListAndSizes)
{
    struct Case {
        const char* name;
        QVariant stored;
        bool plugged;
        QStringList cameras;
        QString shown;
        QByteArray storedAfter;
    };
    // With nothing stored the first camera is shown and also stored. A stored camera that is not
    // plugged in is only replaced on the row: the first camera shows, while "cam-gone" stays
    // stored. Without cameras both the shown name and the stored id are empty.
    const QList<Case> cases = {
        {"nothing stored", QVariant(), true, {"Front Camera", "USB Camera"}, "Front Camera", "cam-front"},
        {"stored camera listed", QByteArray("cam-usb"), true, {"Front Camera", "USB Camera"}, "USB Camera", "cam-usb"},
        {"stored camera unplugged", QByteArray("cam-gone"), true, {"Front Camera", "USB Camera"}, "Front Camera",
         "cam-gone"},
        {"no camera", QVariant(), false, {}, "", ""},
    };
    for (const Case& c : cases) {
        MediaPage page;
        if (c.plugged) {
            page.video()->plugCamera("cam-front", "Front Camera", {12, 20, 30, 31});
            // The last argument marks this camera as one to be left out. It is plugged between the
            // other two, so the expected lists also show that skipping it does not disturb the
            // order.
            page.video()->plugCamera("dummy", "Dummy Camera", {12}, true);
            page.video()->plugCamera("cam-usb", "USB Camera", {12, 20, 30, 31, 40});
        }
        if (c.stored.isValid())
            page.store(73, c.stored);
        // Created before populate because the camera to show is announced while the section is
        // filled. It may be announced more than once, so the last signal counts.
        QSignalSpy shown(page.handler.get(), &MediaPageHandler::videoCaptureDeviceChanged);
        page.populate(S::Video);
        SettingsItem* camera = page.item(T::VideoCaptureDevices);
        ASSERT_TRUE(camera) << c.name;
        EXPECT_EQ(camera->getValues(), c.cameras) << c.name;
        EXPECT_EQ(camera->getValue(), c.shown) << c.name;
        ASSERT_GE(shown.count(), 1) << c.name;
        EXPECT_EQ(shown.last().first().toString(), c.shown) << c.name;
        EXPECT_EQ(page.stored(73).toByteArray(), c.storedAfter) << c.name;
        // Without a camera there is no level to settle on, so key 72 must stay unwritten.
        if (!c.plugged)
            EXPECT_FALSE(page.stored(72).isValid()) << c.name;
    }
}

TEST(MediaPageVideo, SizesLevelsAndChoosingACamera)
{
    MediaPage page;
    // The default has to be in place before the section is filled, because the stored 0 is
    // resolved against it then.
    page.video()->setDefaultProfileLevel(30);
    page.video()->plugCamera("cam-front", "Front Camera", {12, 20, 30, 31});
    Video::Camera* usb = page.video()->plugCamera("cam-usb", "USB Camera", {12, 20, 30, 31, 40});
    page.store(72, 0); // 0 stands for the handler's default
    page.store(73, QByteArray("cam-usb"));
    QSignalSpy sizes(page.handler.get(), &MediaPageHandler::videoSizesChanged);
    page.populate(S::Video);
    ASSERT_GE(sizes.count(), 1);
    // Five levels give five entries in the camera's order. Level 40 has no name here and appears
    // as an empty text, so positions in the list still match the camera's levels.
    EXPECT_EQ(sizes.last().first().toStringList(), (QStringList{"Small", "Medium", "Large", "HD", ""}));
    // The stored 0 is resolved to the default of 30 and set on the stored camera, which also
    // becomes the capture camera. The 0 under key 72 is then replaced by the 30.
    EXPECT_EQ(usb->selectedProfileLevel(nullptr, nullptr), 30);
    EXPECT_EQ(page.video()->getCaptureCamera(), usb);
    EXPECT_EQ(page.stored(72).toInt(), 30);

    // The size row (no item of the page carries it) answers through the capture camera.
    SettingsItem sizeRow(SettingsItemType::DropDown, page.handler.get(), T::VideoSizes, nullptr);
    // Level 30 is the third entry of the list, "Large".
    EXPECT_EQ(sizeRow.getValue(), QStringLiteral("Large"));
    page.handler->setText(sizeRow, QStringLiteral("HD"));
    // "HD" stands for level 31, which is now set on the camera itself. In the next step
    // videoSizeValueChanged stores the level of "Small", 12, under key 72 and has the engine
    // announce a change once.
    EXPECT_EQ(usb->selectedProfileLevel(nullptr, nullptr), 31);
    QSignalSpy engine(page.video(), &Video::videoDeviceChanged);
    page.handler->videoSizeValueChanged(QStringLiteral("Small"));
    EXPECT_EQ(page.stored(72).toInt(), 12);
    EXPECT_EQ(engine.count(), 1);

    // Choosing the other camera stores it and makes it the capture device.
    SettingsItem* camera = page.item(T::VideoCaptureDevices);
    camera->setValue(QStringLiteral("Front Camera"));
    EXPECT_EQ(page.stored(73).toByteArray(), QByteArray("cam-front"));
    EXPECT_EQ(page.video()->getCaptureCamera()->name(), QByteArray("cam-front"));

    // The chosen camera is unplugged: the list follows, the stored choice stays.
    page.video()->unplugCamera("cam-front");
    // The unplugged camera leaves the list, but its id stays under key 73, in the same way as with
    // audio devices.
    EXPECT_EQ(camera->getValues(), QStringList{"USB Camera"});
    EXPECT_EQ(page.stored(73).toByteArray(), QByteArray("cam-front"));
}

// ---- Test call button

TEST(MediaPageTestCall, TheButtonFollowsTheTestCallAction)
{
    // The test needs the program's own application object, since the test-call action comes from
    // its menu provider.
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    ASSERT_TRUE(app && app->menuActionProvider());
    QAction* action = app->menuActionProvider()->getAction(Providers::MenuActionId::ActionTestCall);

    // Without Config 110 the section stays empty.
    {
        // This page has a scope of its own and is gone before the main one is made. Its config is
        // built again after key 110 was turned off.
        MediaPage without;
        without.session->getConfiguration()->setValue(110, false);
        without.config = SettingsConfig(without.session.get());
        EXPECT_TRUE(without.populate(S::TestCall)->items().isEmpty());
    }

    MediaPage page;
    // Started before populate, because a missing action is reported while the section is filled.
    UiTest::LogCapture log;
    page.populate(S::TestCall);
    SettingsItem* button = page.item(T::TestCall);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getType(), SettingsItemType::Button);
    EXPECT_EQ(button->getDescription(), QStringLiteral("Test Call"));
    EXPECT_TRUE(button->isEnabled());
    // The action may be absent from the provider. The button then still exists and is enabled, the
    // failure is logged, and there is nothing left to follow, so the test ends here.
    if (!action) {
        EXPECT_TRUE(log.containsStart(QtCriticalMsg, "(testCall) failed"));
        return;
    }
    QSignalSpy triggered(action, &QAction::triggered);
    emit button->clicked();
    EXPECT_EQ(triggered.count(), 1);
    // The action belongs to the application and outlives this test, so its state is noted here and
    // restored at the end.
    const bool wasEnabled = action->isEnabled();
    action->setEnabled(false);
    // The button has no state of its own to set: it takes over the action's, in both directions.
    EXPECT_FALSE(button->isEnabled());
    action->setEnabled(true);
    EXPECT_TRUE(button->isEnabled());
    action->setEnabled(wasEnabled);
}

// ---- Media engine configurator

TEST(MediaEngineConfigurator, FirstSessionFillsTheRecordingsFolderAndAppliesInOrder)
{
    Ulm::Sessions::SessionManagerBase session;
    Preferences::WatcherImpl watcher(nullptr);
    Audio* audio = session.callController()->GetMediaHandlerAudio();
    Video* video = session.callController()->GetMediaHandlerVideo();
    // The constructor already does a full pass: it fills in the missing folder and applies the
    // settings to the audio handler. The checks below need no signal before them.
    MediaEngineConfigurator configurator(watcher, *audio, *video, &session, nullptr);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        + QStringLiteral("/My Recording Files");
    EXPECT_EQ(Ulm::Setting::Settings(0, session.getUserLocalDataDb()).value(Ulm::Setting::UserKey(54)).toString(),
              folder);
    EXPECT_EQ(audio->recordingsFolder(), folder);
    // The order is part of the check. The list records the calls as they were made: devices, then
    // the option, then the folder.
    EXPECT_EQ(audio->appliedCalls(), (QStringList{"devices", "option", "folder"}));
    EXPECT_TRUE(audio->audioOption()) << "application key 3 defaults to true";

    // A device choice on the page and a size choice apply again; the watcher's news reaches the video handler.
    audio->clearAppliedCalls();
    emit audio->audioDeviceChanged();
    EXPECT_EQ(audio->appliedCalls(), (QStringList{"devices", "option", "folder"}));
    audio->clearAppliedCalls();
    // Written before the signal, because the pass that follows reads the folder from the store
    // again. A video change runs the same three audio steps as an audio change.
    Ulm::Setting::Settings(0, session.getUserLocalDataDb()).setValue(Ulm::Setting::UserKey(54), QStringLiteral("/x/cam"));
    emit video->videoDeviceChanged();
    EXPECT_EQ(audio->appliedCalls(), (QStringList{"devices", "option", "folder"}));
    EXPECT_EQ(audio->recordingsFolder(), QStringLiteral("/x/cam"));
    QSignalSpy preferences(video, &Video::preferencesChanged);
    emit watcher.preferencesChanged(true);
    EXPECT_EQ(preferences.count(), 1);

    // A folder of the user's own stays.
    Ulm::Setting::Settings(0, session.getUserLocalDataDb()).setValue(Ulm::Setting::UserKey(54), QStringLiteral("/x/rec"));
    emit audio->audioDeviceChanged();
    EXPECT_EQ(audio->recordingsFolder(), QStringLiteral("/x/rec"));
}

TEST(MediaEngineConfigurator, StoredCameraIsCapturedWhenPluggedWithItsLevel)
{
    Ulm::Sessions::SessionManagerBase session;
    Preferences::WatcherImpl watcher(nullptr);
    Audio* audio = session.callController()->GetMediaHandlerAudio();
    Video* video = session.callController()->GetMediaHandlerVideo();
    // This default is used at the end of the test, where the stored level is 0. The stored 31
    // takes precedence until then.
    video->setDefaultProfileLevel(20);
    Ulm::Setting::Settings user(0, session.getUserLocalDataDb());
    user.setValue(Ulm::Setting::UserKey(73), QByteArray("cam-usb"));
    user.setValue(Ulm::Setting::UserKey(72), 31);
    Video::Camera* front = video->plugCamera("cam-front", "Front Camera");
    // The front camera is selected beforehand so that there is a current camera when the
    // configurator finds that the stored one is missing.
    video->selectCaptureCamera(front);

    // The stored camera is not there: the current one gets the stored level.
    UiTest::LogCapture log;
    MediaEngineConfigurator configurator(watcher, *audio, *video, &session, nullptr);
    EXPECT_EQ(video->getCaptureCamera(), front);
    EXPECT_EQ(front->selectedProfileLevel(nullptr, nullptr), 31);

    // It is plugged in: it becomes the capture device.
    Video::Camera* usb = video->plugCamera("cam-usb", "USB Camera");
    // Plugging the camera in is enough: the configurator compares the new list with the stored id
    // and switches without a further signal.
    EXPECT_EQ(video->getCaptureCamera(), usb);
    // The log names the stored device and each comparison in lines of their own.
    EXPECT_TRUE(log.contains(QtInfoMsg, "device: cam-usb")) << log.lines(QtInfoMsg).join("\n").toStdString();
    EXPECT_TRUE(log.contains(QtInfoMsg, "Comparing: cam-usb, cam-front"))
        << log.lines(QtInfoMsg).join("\n").toStdString();
    // Another camera plugged in changes nothing.
    video->plugCamera("cam-other", "Other Camera");
    // The stored id still names the USB camera, so a new camera does not take over just by being
    // the latest.
    EXPECT_EQ(video->getCaptureCamera(), usb);

    // A matching camera keeps a level of its own; one without gets the stored level (0: the default).
    usb->setSelectedProfileLevel(Video::ProfileLevelSmall);
    emit video->videoDeviceChanged();
    // Level 12 was set on the camera itself, so the stored 31 is not applied over it.
    EXPECT_EQ(usb->selectedProfileLevel(nullptr, nullptr), 12);
    user.setValue(Ulm::Setting::UserKey(72), 0);
    // The other camera has had no level set, so it takes the stored one. That is 0 now, which
    // leads to the default of 20 set at the start.
    user.setValue(Ulm::Setting::UserKey(73), QByteArray("cam-other"));
    emit video->videoDeviceChanged();
    EXPECT_EQ(video->getCaptureCamera()->name(), QByteArray("cam-other"));
    EXPECT_EQ(video->getCaptureCamera()->selectedProfileLevel(nullptr, nullptr), 20);

    // Removing a camera only logs.
    video->unplugCamera("cam-usb");
    // The removed camera is neither the current nor the stored one, so the capture camera has no
    // reason to change.
    EXPECT_EQ(video->getCaptureCamera()->name(), QByteArray("cam-other"));
}

// ---- The page's rows in the carrier controls

TEST(MediaSettingsView, TheAudioPageShowsItsControls)
{
    registerQmlTypes();
    // The session is prepared in this callback, so the configuration, devices and levels are in
    // place before the model below is configured from it.
    UiTest::SessionWindow w([](Ulm::Sessions::SessionManagerBase* s) {
        for (int key : {125, 132, 110})
            s->getConfiguration()->setValue(key, true);
        s->callController()->GetMediaHandlerAudio()->setDeviceLists(
            devices({{"Speakers (Realtek Audio)", "out-rt"}}), devices({{"Microphone (Realtek Audio)", "in-rt"}}));
        s->callController()->GetMediaHandlerAudio()->setLevelSequence({20, 45, 70});
        s->callController()->GetMediaHandlerVideo()->plugCamera("cam", "Integrated Camera");
    });
    // Declared after the window, so the model and its page are destroyed first. The QML guards
    // against that by testing mediaPage for null.
    SettingsModel model(nullptr);
    model.configure(SettingsConfig(w.session), false);
    // Activating the page is what starts the level monitor; without it the wait for level reads
    // below would run out.
    model.activatePage(SettingsPageType::Media);
    TestSupport::TempDir dir("tessel-media-view");
    const QString path = QString::fromStdString((dir / "Root.qml").string());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The page's rows in the carrier controls that the settings view picks for their types.
        file.write(R"(import QtQuick 2.15
import "qrc:/modules/Quillon/Controls/Settings/SettingsControls.js" as Controls
Column {
    width: 600
    Repeater {
        // The test's page goes before the window does.
        model: mediaPage ? mediaPage.sections : null
        Column {
            width: 600
            Repeater {
                model: modelData.items
                Loader {
                    width: 600
                    source: Controls.carrier[modelData.type] ? "qrc:/modules/Quillon/Controls/Settings/"
                                                               + Controls.carrier[modelData.type] : ""
                    onLoaded: item.settingsItem = modelData
                }
            }
        }
    }
}
)");
    }
    // The property has to be there before the QML is loaded, since the outer repeater takes its
    // sections from it.
    w.window->setContextProperty(QStringLiteral("mediaPage"), model.page(SettingsPageType::Media));
    ASSERT_TRUE(w.window->loadQML(path, false));
    w.window->resize(600, 900);
    w.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.window.get()));
    // Walks the tree of visual children level by level from the window's content item. It follows
    // childItems() because items made by the repeaters and loaders are found there. Hidden items
    // are not counted.
    const auto named = [&](const QString& name) {
        QList<QQuickItem*> found;
        QList<QQuickItem*> open{w.window->contentItem()};
        while (!open.isEmpty()) {
            QQuickItem* item = open.takeFirst();
            if (item->isVisible() && item->objectName() == name)
                found << item;
            open << item->childItems();
        }
        return found;
    };
    // The controls come up while the event loop runs, so the first count is waited for. After that
    // the button and the level bar are looked up directly.
    EXPECT_TRUE(QTest::qWaitFor([&] { return named(QStringLiteral("volumeTrack")).size() == 2; }, 30000));
    EXPECT_EQ(named(QStringLiteral("testCallButton")).size(), 1);
    EXPECT_EQ(named(QStringLiteral("levelBar")).size(), 1);
    // The page is active while shown: the meter moves.
    Audio* audio = w.session->callController()->GetMediaHandlerAudio();
    EXPECT_TRUE(QTest::qWaitFor([&] { return audio->levelReads() >= 3; }, 30000));
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
    QTest::qWait(100); // a frame drawn for the look below
    QImage shot = w.window->grabWindow();
    // Grabbing the window can give an empty image on some platforms; the screen is then asked for
    // the window's picture instead.
    if (shot.isNull())
        shot = w.window->screen()->grabWindow(w.window->winId()).toImage();
    EXPECT_FALSE(shot.isNull());
    // The picture goes to the system's temporary folder and not to the test's own, so it is still
    // there to look at after the test.
    shot.save(QDir::temp().filePath(QStringLiteral("tessel-media-settings-page.png")));
}

// The recording dialog over the real main window: it records for 11 s, plays back for 11 s and
// is ready again, following the main window's test-call status.
TEST(MediaSettingsView, RecordingDialogThroughTheTestCallSlow)
{
    registerQmlTypes();
    UiTest::SessionWindow w;
    TestSupport::TempDir dir("tessel-media-test-call");
    const QString path = QString::fromStdString((dir / "Root.qml").string());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick 2.15\nimport \"qrc:/modules/Quillon/Controls/Settings/\"\n"
                   "Item { width: 400; height: 300\n"
                   "  KorvelSettingsMediaAudioTest { objectName: \"dialog\"; mainWindow: testMainWindow } }\n");
    }
    // The dialog gets the real window as its main window, so its recording goes through the
    // window's own test-call status. Like the page above, the property is set before the load.
    w.window->setContextProperty(QStringLiteral("testMainWindow"), w.window.get());
    ASSERT_TRUE(w.window->loadQML(path, false));
    // The dialog removes itself when it is done. A QPointer becomes null at that moment, which the
    // end of the test waits for; a plain pointer would dangle.
    QPointer<QObject> dialog = w.window->rootObject()->findChild<QObject*>(QStringLiteral("dialog"));
    ASSERT_TRUE(dialog);
    // The dialog offers its buttons as properties that hold objects. The property is read anew at
    // each call, so a changed text is seen.
    const auto text = [&](const char* button) {
        return dialog->property(button).value<QObject*>()->property("text").toString();
    };
    const auto enabled = [&](const char* button) {
        return dialog->property(button).value<QObject*>()->property("enabled").toBool();
    };
    EXPECT_EQ(text("recordButton"), QStringLiteral("Record"));

    QMetaObject::invokeMethod(dialog, "record");
    // The status is 1 while recording, 2 while playing back and 0 when idle. Starting to record
    // sets it before the call returns, so no wait is needed here.
    EXPECT_EQ(w.window->testCallStatus(), 1);
    EXPECT_EQ(dialog->property("description").value<QObject*>()->property("text").toString(),
              QStringLiteral("Recording"));
    // Recording takes 11 s, and the 30 s leave room for a slow machine. The move to playback comes
    // without a further call from the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.window->testCallStatus() == 2; }, 30000));
    EXPECT_EQ(text("cancelButton"), QStringLiteral("Done"));
    EXPECT_EQ(text("recordButton"), QStringLiteral("Re-record"));
    // The button already reads "Done" during playback but can be used only once the status is back
    // at 0.
    EXPECT_FALSE(enabled("cancelButton"));
    EXPECT_TRUE(dialog->property("progress").value<QObject*>()->property("visible").toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.window->testCallStatus() == 0; }, 30000));
    EXPECT_TRUE(enabled("cancelButton"));
    EXPECT_TRUE(enabled("recordButton"));

    // "Done" closes the dialog; nothing is cancelled.
    QMetaObject::invokeMethod(dialog, "cancel");
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 30000));
    EXPECT_EQ(w.window->testCallStatus(), 0);
}

// ---- Widget level meter

TEST(LevelIndicatorWidget, SegmentsFollowTheLevel)
{
    Widgets::LevelIndicatorWidget widget;
    widget.resize(200, 10);
    struct Case {
        double level;
        int green, yellow, red;
    };
    // On 200 pixels green reaches up to 0.7 (140), yellow from there to 0.9 (40) and red takes the
    // rest. At 0.8 this gives 140 and 20. At 1.5 red is (1.5 - 0.9) x 200 = 120, so the level is
    // not cut off at 1.
    const QList<Case> cases = {
        {0.0, 0, 0, 0},    {0.35, 70, 0, 0},  {0.7, 140, 0, 0}, {0.8, 140, 20, 0},
        {0.9, 140, 40, 0}, {1.0, 140, 40, 20}, {1.5, 140, 40, 120},
    };
    for (const Case& c : cases) {
        widget.onSignalLevelNormChanged(c.level);
        // A tolerance of one pixel is needed because the widths are whole numbers calculated from
        // floating-point levels.
        EXPECT_NEAR(widget.greenWidth(), c.green, 1) << c.level;
        EXPECT_NEAR(widget.yellowWidth(), c.yellow, 1) << c.level;
        EXPECT_NEAR(widget.redWidth(), c.red, 1) << c.level;
    }
    // The loop left the level at 1.5, so the widths add up to 300 on a widget of 200. They
    // describe the level, not the area that is painted.
    EXPECT_GT(widget.greenWidth() + widget.yellowWidth() + widget.redWidth(), widget.width())
        << "a level above 1 reaches past the widget";
    widget.grab(); // drawn within its bounds

    // An absolute level before any limit is kept until a positive limit comes.
    Widgets::LevelIndicatorWidget absolute;
    absolute.resize(100, 10);
    // There is no limit yet to relate the 50 to, so nothing is shown, but the value is remembered.
    absolute.onSignalLevelAbsChanged(50);
    EXPECT_EQ(absolute.greenWidth(), 0);
    // A limit of 0 cannot be divided by, so it has to be treated like no limit at all.
    absolute.onSignalLimitAbsChanged(0);
    EXPECT_EQ(absolute.greenWidth(), 0);
    // The level is not sent again: the kept 50 over the limit of 100 gives 0.5, which is 50 of the
    // 100 pixels.
    absolute.onSignalLimitAbsChanged(100);
    EXPECT_EQ(absolute.greenWidth(), 50);
    // The limit is kept as well. 95 of 100 gives 0.95, which fills green with 70 pixels and yellow
    // with 20 and leaves about 5 for red.
    absolute.onSignalLevelAbsChanged(95);
    EXPECT_EQ(absolute.greenWidth(), 70);
    EXPECT_EQ(absolute.yellowWidth(), 20);
    EXPECT_NEAR(absolute.redWidth(), 5, 1) << "truncated: 100 x (0.95 - 0.9) lies just below 5";
}

} // namespace
