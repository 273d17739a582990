// Calling back from the history: a double click on a Calls row, "Call back" in a voicemail row's
// menu and "Call" in a conversation row's menu each start a call that the calling window shows,
// and the calling window's Cancel ends it.
#include "tests/journeys/Journey.h"

#include "outside/ulm/Simulator.h"

#include <QFont>
#include <QQuickItem>
#include <QRegularExpression>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kDash = QStringLiteral(" \u2013 ");

// The calling window's title, empty while it is hidden.
QString callingTitle(Journey::Program& program)
{
    return program.visible(QStringLiteral("callModalTitle")) ? program.text(QStringLiteral("callModalTitle")) : QString();
}

// Cancels the outgoing call the journey started and waits until the window has no call.
bool cancelOutgoing(Journey::Program& program)
{
    if (!program.click(QStringLiteral("cancelOutgoing")))
        return false;
    return program.waitFor([&] { return !program.visible(QStringLiteral("cancelOutgoing")); });
}

// The shown rows of the current history view.
QList<QQuickItem*> historyRows(Journey::Program& program)
{
    QList<QQuickItem*> shown;
    for (QQuickItem* area : program.items(QStringLiteral("historyRowArea")))
        if (area->isVisible() && area->width() > 0 && area->height() > 0)
            shown << area;
    return shown;
}

// The shown rows of the current history view whose entries are of that kind (0 call, 1 chat,
// 2 voicemail): rows of the view shown before may still be laid out a moment.
QList<QQuickItem*> historyRows(Journey::Program& program, int kind)
{
    QList<QQuickItem*> rows;
    for (QQuickItem* area : historyRows(program)) {
        QQuickItem* row = area;
        while (row && !row->property("kind").isValid())
            row = row->parentItem();
        if (row && row->property("kind").toInt() == kind)
            rows << area;
    }
    return rows;
}

// Chooses the entry of the open row menu (an entry with a sub-menu of numbers is not chosen).
bool choose(Journey::Program& program, const QString& text)
{
    program.waitFor([&] { return !program.menuEntries().isEmpty(); }, 10000);
    return program.chooseMenuEntry(text);
}

TEST(CallBackJourney, ACallsRowIsCalledBackByADoubleClick)
{
    Journey::Program& program = Journey::Program::signedIn();
    ASSERT_TRUE(program.ready()) << program.why().toStdString();
    ASSERT_TRUE(program.click(QStringLiteral("tabButtonCalls")));
    ASSERT_TRUE(program.waitFor([&] { return !historyRows(program).isEmpty(); }));
    ASSERT_TRUE(program.doubleClick(historyRows(program).first()));
    EXPECT_TRUE(program.waitFor([&] { return callingTitle(program) == QStringLiteral("1") + kDash + "Outgoing call"; }))
        << callingTitle(program).toStdString();
    EXPECT_TRUE(cancelOutgoing(program));
}

TEST(CallBackJourney, AVoicemailAndAConversationAreCalledBackFromTheirMenus)
{
    Journey::Program& program = Journey::Program::signedIn();
    ASSERT_TRUE(program.ready()) << program.why().toStdString();
    struct Case {
        const char* tab;
        const char* entry;
        int kind;
    };
    for (const Case& c : {Case{"tabButtonVoicemail", "Audio Call", 2}, Case{"tabButtonMessages", "Audio Call", 1}}) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(program.click(QLatin1String(c.tab)));
        ASSERT_TRUE(program.waitFor([&] { return !historyRows(program, c.kind).isEmpty(); }));
        // The demo's new conversations have come (the garage's is the last): a new conversation
        // comes first in the list and moves its rows, also while the pointer holds them, and one
        // that came while a row's menu was open on a loaded machine left the chosen Audio Call
        // calling nobody.
        if (c.kind == 1)
            ASSERT_TRUE(program.waitFor([&] {
                return program.texts(QStringLiteral("rowName")).contains(QStringLiteral("212.555.0144"));
            })) << program.texts(QStringLiteral("rowName")).join(QLatin1Char('|')).toStdString();
        // The first one-to-one row: a group conversation has no call entry. Only rows of the
        // view's kind count (rows of the view shown before may still be laid out a moment), and
        // they are looked up again for each try: the list may rebuild them while they settle.
        bool chosen = false;
        for (int at = 0; at < historyRows(program, c.kind).size(); ++at) {
            ASSERT_TRUE(program.waitFor([&] {
                const QList<QQuickItem*> rows = historyRows(program, c.kind);
                return at < rows.size() && program.click(rows.at(at), Qt::RightButton);
            }));
            program.settle();
            if (choose(program, QLatin1String(c.entry))) {
                chosen = true;
                break;
            }
            program.closeMenus();
        }
        ASSERT_TRUE(chosen) << "no row offers " << c.entry;
        EXPECT_TRUE(program.waitFor([&] { return callingTitle(program) == QStringLiteral("1") + kDash + "Outgoing call"; }))
            << callingTitle(program).toStdString();
        EXPECT_TRUE(cancelOutgoing(program));
    }
}

} // namespace

namespace {

// The demo voicemail's caller that no contact holds, as its row names it (in the one format
// numbers are shown in).
const QString kUnknownCaller = QStringLiteral("972.555.0190");

// A voicemail row says what kind of number left it and how long it is.
TEST(VoicemailJourney, ARowShowsTheKindOfNumberAndItsLength)
{
    Journey::Program& program = Journey::Program::signedIn();
    ASSERT_TRUE(program.ready()) << program.why().toStdString();
    ASSERT_TRUE(program.click(QStringLiteral("tabButtonVoicemail")));
    // The library's voicemails arrive: each row reads "<kind of number> | m:ss".
    const QRegularExpression line(QStringLiteral("^[A-Z][a-z]+ \\| \\d+:\\d\\d$"));
    QStringList statuses;
    EXPECT_TRUE(program.waitFor([&] {
        statuses.clear();
        for (QQuickItem* status : program.items(QStringLiteral("rowStatus")))
            if (status->isVisible() && status->height() > 0)
                statuses << status->property("text").toString();
        // (Rows of the list shown before may still be laid out among them.)
        return std::count_if(statuses.begin(), statuses.end(), [&](const QString& s) { return line.match(s).hasMatch(); }) >= 3
            && std::none_of(statuses.begin(), statuses.end(), [](const QString& s) { return s.startsWith(QLatin1String(" |")); });
    })) << statuses.join('|').toStdString();
}

// A click on a voicemail opens its panel with the caller and the transcription in quotes; a
// click on one without a transcription shows it in the same panel without the transcript box.
TEST(VoicemailJourney, AVoicemailOpensItsPanelWithItsTranscription)
{
    Journey::Program& program = Journey::Program::signedIn();
    ASSERT_TRUE(program.ready()) << program.why().toStdString();
    ASSERT_TRUE(program.click(QStringLiteral("tabButtonVoicemail")));
    const auto row = [&](const QString& number) {
        for (QQuickItem* name : program.items(QStringLiteral("rowName")))
            if (name->isVisible() && name->height() > 0 && name->property("text").toString() == number)
                return name;
        return static_cast<QQuickItem*>(nullptr);
    };
    // The demo data's voicemails: one from a number no contact holds, one of Gus Okafor's not
    // transcribed yet.
    ASSERT_TRUE(program.waitFor([&] { return row(kUnknownCaller) && row(QStringLiteral("Gus Okafor")); }));

    ASSERT_TRUE(program.click(row(kUnknownCaller)));
    ASSERT_TRUE(program.waitFor([&] { return program.visible(QStringLiteral("voicemailPanel")); }))
        << program.tree().toStdString();
    EXPECT_TRUE(program.waitFor([&] {
        return program.visible(QStringLiteral("transcript"))
            && program.text(QStringLiteral("transcriptText"))
                   == QStringLiteral("\"This is a message for Jordan about the delivery scheduled for tomorrow.\"");
    })) << program.text(QStringLiteral("transcriptText")).toStdString();

    ASSERT_TRUE(program.click(row(QStringLiteral("Gus Okafor"))));
    EXPECT_TRUE(program.waitFor([&] {
        return program.visible(QStringLiteral("voicemailPanel")) && !program.visible(QStringLiteral("transcript"));
    })) << program.text(QStringLiteral("transcriptText")).toStdString();
    EXPECT_EQ(program.items(QStringLiteral("voicemailPanel")).size(), 1) << "one panel for the voicemails";

    // The panel's tab closes again.
    ASSERT_TRUE(program.click(QStringLiteral("tabCloseButton")));
    EXPECT_TRUE(program.waitFor([&] { return !program.visible(QStringLiteral("voicemailPanel")); }));

    // Opened again, the panel's Call back calls the voicemail's caller.
    ASSERT_TRUE(program.click(row(kUnknownCaller)));
    ASSERT_TRUE(program.waitFor([&] { return program.visible(QStringLiteral("callBackButton")); }));
    ASSERT_TRUE(program.click(QStringLiteral("callBackButton")));
    EXPECT_TRUE(program.waitFor([&] { return callingTitle(program) == QStringLiteral("1") + kDash + "Outgoing call"; }))
        << callingTitle(program).toStdString();
    EXPECT_TRUE(cancelOutgoing(program));
}

// The panel's Delete, answered Yes, deletes the voicemail: its row leaves the list and the panel
// closes.
TEST(VoicemailJourney, ThePanelsDeleteAnsweredYesDeletesTheVoicemail)
{
    Journey::Program& program = Journey::Program::signedIn();
    ASSERT_TRUE(program.ready()) << program.why().toStdString();
    ASSERT_TRUE(program.click(QStringLiteral("tabButtonVoicemail")));
    // A voicemail the other journeys leave alone.
    const auto rows = [&] {
        QList<QQuickItem*> shown;
        for (QQuickItem* name : program.items(QStringLiteral("rowName")))
            if (name->isVisible() && name->height() > 0)
                shown << name;
        return shown;
    };
    // A voicemail row reads "<kind of number> | m:ss" (rows of the list shown before may still be
    // laid out among them).
    const QRegularExpression voicemailStatus(QStringLiteral("^[A-Z][a-z]+ \\| \\d+:\\d\\d$"));
    QQuickItem* row = nullptr;
    ASSERT_TRUE(program.waitFor([&] {
        row = nullptr;
        for (QQuickItem* name : rows()) {
            const QString number = name->property("text").toString();
            QQuickItem* status = program.sibling(name, QStringLiteral("rowStatus"));
            if (number != kUnknownCaller && number != QLatin1String("Gus Okafor") && status
                && voicemailStatus.match(status->property("text").toString()).hasMatch())
                row = name; // the last one: the journeys after this one open the first
        }
        return row != nullptr;
    })) << program.tree().toStdString();
    const QString number = row->property("text").toString();
    const auto listed = [&] {
        for (QQuickItem* name : rows())
            if (name->property("text").toString() == number)
                return true;
        return false;
    };
    ASSERT_TRUE(program.click(row)) << number.toStdString();
    ASSERT_TRUE(program.waitFor([&] { return program.visible(QStringLiteral("deleteButton")); }))
        << program.tree().toStdString();
    ASSERT_TRUE(program.click(QStringLiteral("deleteButton")));
    ASSERT_TRUE(program.waitFor([&] { return program.visible(QStringLiteral("tesselDialogText")); }));
    EXPECT_EQ(program.text(QStringLiteral("tesselDialogText")),
              QStringLiteral("You are about to delete this voicemail message.\n\nDo you want to continue?"));
    ASSERT_TRUE(program.click(QStringLiteral("tesselDialogConfirm")));
    EXPECT_TRUE(program.waitFor([&] { return !listed(); })) << number.toStdString();
    EXPECT_TRUE(program.waitFor([&] { return !program.visible(QStringLiteral("voicemailPanel")); }));

    // The mailbox keeps the delete: still gone at the next sign-in, once the list is read again.
    ASSERT_TRUE(program.signOut());
    ASSERT_TRUE(Journey::Program::signedIn().ready()) << program.why().toStdString();
    ASSERT_TRUE(program.click(QStringLiteral("tabButtonVoicemail")));
    ASSERT_TRUE(program.waitFor([&] {
        for (QQuickItem* name : rows())
            if (name->property("text").toString() == kUnknownCaller)
                return true;
        return false;
    }, 10000)) << program.tree().toStdString();
    EXPECT_FALSE(program.waitFor(listed, 5000)) << number.toStdString();
}

} // namespace

namespace {

// The names the shown Calls rows carry.
QStringList shownNames(Journey::Program& program)
{
    QStringList names;
    for (QQuickItem* name : program.items(QStringLiteral("rowName")))
        if (name->isVisible() && name->height() > 0)
            names << name->property("text").toString();
    return names;
}

// While a call is up, the header above the Calls list names its party, runs its timer and says
// whether it is talking or on hold; the header row goes with the call.
TEST(CallsJourney, TheHeaderShowsTheCallUnderWayAndWhetherItIsHeld)
{
    Journey::Program& program = Journey::Program::signedIn();
    ASSERT_TRUE(program.ready()) << program.why().toStdString();
    ASSERT_TRUE(program.click(QStringLiteral("tabButtonCalls")));
    ASSERT_TRUE(program.waitFor([&] { return shownNames(program).contains(QStringLiteral("Ben Kato")); }, 60000));
    // Ben answers the call at once.
    struct Answering {
        int before = Ulm::Simulator::scenario().callAnswerDelayMs;
        Answering() { Ulm::Simulator::scenario().callAnswerDelayMs = 0; }
        ~Answering() { Ulm::Simulator::scenario().callAnswerDelayMs = before; }
    } answering;
    ASSERT_TRUE(program.doubleClick(program.itemWithText(QStringLiteral("rowName"), QStringLiteral("Ben Kato"))));
    const auto state = [&] {
        return program.visible(QStringLiteral("activeCallState")) ? program.text(QStringLiteral("activeCallState")) : QString();
    };
    ASSERT_TRUE(program.waitFor([&] { return state() == QLatin1String("Talking"); }, 60000)) << state().toStdString();
    EXPECT_EQ(program.text(QStringLiteral("activeCallName")), QStringLiteral("Ben Kato"));
    EXPECT_TRUE(program.waitFor([&] { return program.text(QStringLiteral("activeCallTimer")).contains(QLatin1Char(':')); }))
        << program.text(QStringLiteral("activeCallTimer")).toStdString();
    EXPECT_TRUE(program.visible(QStringLiteral("activeCallDirection")));
    // The calling window's line controls show their pictures (end, mute, hold, message, keypad,
    // video, transfer, merge, park), each loaded.
    EXPECT_TRUE(program.waitFor([&] {
        int loaded = 0;
        for (QQuickItem* glyph : program.items(QStringLiteral("callButtonGlyph")))
            loaded += glyph->isVisible() && glyph->property("status").toInt() == 1 ? 1 : 0;  // Image.Ready
        return loaded >= 9;
    }));

    ASSERT_TRUE(program.click(QStringLiteral("lineHold")));
    EXPECT_TRUE(program.waitFor([&] { return state() == QLatin1String("On hold"); }, 60000)) << state().toStdString();
    ASSERT_TRUE(program.click(QStringLiteral("lineHold")));
    EXPECT_TRUE(program.waitFor([&] { return state() == QLatin1String("Talking"); }, 60000)) << state().toStdString();

    ASSERT_TRUE(program.click(QStringLiteral("lineEndCall")));
    EXPECT_TRUE(program.waitFor([&] { return !program.visible(QStringLiteral("activeCallName")); }, 60000));
}

// A search in Calls narrows the list to the calls whose party's name or number holds the text;
// clearing it lists every call again, and a text nobody matches says so.
TEST(CallsJourney, ASearchListsTheCallsOfTheNameOrNumberTyped)
{
    Journey::Program& program = Journey::Program::signedIn();
    ASSERT_TRUE(program.ready()) << program.why().toStdString();
    ASSERT_TRUE(program.click(QStringLiteral("tabButtonCalls")));
    ASSERT_TRUE(program.waitFor([&] { return shownNames(program).contains(QStringLiteral("Ben Kato")); }, 60000));
    const int all = shownNames(program).size();
    ASSERT_GE(all, 3) << shownNames(program).join('|').toStdString();
    ASSERT_TRUE(program.click(QStringLiteral("searchField")));
    struct Case {
        const char* typed;
        QString row;
    };
    const Case cases[] = {
        {"Ben", QStringLiteral("Ben Kato")},
        {"marsh", QStringLiteral("Cleo Marsh")},
        {"972555", QStringLiteral("972.555.0190")},
        {"5550116", QStringLiteral("Fay Reyes")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        program.type(QLatin1String(c.typed));
        // (A journey before may have added calls of the same party.)
        const auto only = [&] {
            const QStringList names = shownNames(program);
            return !names.isEmpty() && std::all_of(names.begin(), names.end(), [&](const QString& n) { return n == c.row; });
        };
        EXPECT_TRUE(program.waitFor(only, 60000))
            << shownNames(program).join('|').toStdString();
        EXPECT_FALSE(program.visible(QStringLiteral("historyEmpty")));
        for (int i = 0; i < int(qstrlen(c.typed)); ++i)
            program.press(Qt::Key_Backspace);
        EXPECT_TRUE(program.waitFor([&] { return shownNames(program).size() == all; }, 60000))
            << shownNames(program).join('|').toStdString();
    }
    program.type(QStringLiteral("Zebediah"));
    EXPECT_TRUE(program.waitFor([&] { return shownNames(program).isEmpty(); }, 60000))
        << shownNames(program).join('|').toStdString();
    // The Calls view keeps its row of new voicemails above an empty list, and then shows no empty
    // view; without new voicemails it says that nothing matched.
    if (program.visible(QStringLiteral("newVoicemailRow"))) {
        EXPECT_FALSE(program.visible(QStringLiteral("historyEmpty")));
    } else {
        EXPECT_TRUE(program.visible(QStringLiteral("historyEmpty")));
        EXPECT_EQ(program.text(QStringLiteral("emptyTitle")), QStringLiteral("No results found"));
    }
    for (int i = 0; i < 8; ++i)
        program.press(Qt::Key_Backspace);
}

// The Calls history: its rows tell missed, received and placed calls apart.
TEST(CallsJourney, RowsSayWhatKindOfCallTheyWere)
{
    Journey::Program& program = Journey::Program::signedIn();
    ASSERT_TRUE(program.ready()) << program.why().toStdString();
    ASSERT_TRUE(program.click(QStringLiteral("tabButtonCalls")));
    ASSERT_TRUE(program.waitFor([&] { return !historyRows(program).isEmpty(); }));
    QStringList statuses;
    for (QQuickItem* line : program.items(QStringLiteral("rowStatus")))
        if (line->isVisible())
            statuses << line->property("text").toString();
    const auto any = [&statuses](const char* start) {
        return std::any_of(statuses.begin(), statuses.end(),
                           [start](const QString& s) { return s.startsWith(QLatin1String(start)); });
    };
    EXPECT_TRUE(any("Missed from")) << statuses.join('|').toStdString();
    EXPECT_TRUE(any("Received from")) << statuses.join('|').toStdString();
    EXPECT_TRUE(any("Called")) << statuses.join('|').toStdString();

}

} // namespace


// A video call on an engine without a camera: the calling window shows the far end's avatar and
// "No video" instead of a black picture, and the camera button says there is no camera rather
// than offering an upgrade the call already has.
TEST(CallsJourney, AVideoCallWithoutACameraShowsThePeersAvatarAndNoVideo)
{
    Journey::Program& program = Journey::Program::signedIn();
    ASSERT_TRUE(program.ready()) << program.why().toStdString();
    struct Answering {
        int before = Ulm::Simulator::scenario().callAnswerDelayMs;
        Answering() { Ulm::Simulator::scenario().callAnswerDelayMs = 0; }
        ~Answering() { Ulm::Simulator::scenario().callAnswerDelayMs = before; }
    } answering;
    ASSERT_TRUE(program.click(QStringLiteral("tabButtonContacts")));
    QQuickItem* ben = nullptr;
    ASSERT_TRUE(program.waitFor([&] {
        ben = program.itemWithText(QStringLiteral("contactName"), QStringLiteral("Ben Kato"));
        return ben != nullptr;
    }));
    ASSERT_TRUE(program.click(ben, Qt::RightButton));
    ASSERT_TRUE(program.waitFor([&] { return program.menuEntries().contains(QStringLiteral("Video Call")); }))
        << program.menuEntries().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(program.chooseMenuEntry(QStringLiteral("Video Call")));
    ASSERT_TRUE(program.waitFor([&] { return program.visible(QStringLiteral("callModalVideoPanel")); }, 60000))
        << program.tree(program.windowOf(QStringLiteral("callModal"))).toStdString();
    EXPECT_TRUE(program.waitFor([&] { return program.visible(QStringLiteral("videoNoVideoText")); }));
    EXPECT_EQ(program.text(QStringLiteral("videoNoVideoText")), QStringLiteral("No video"));
    EXPECT_TRUE(program.visible(QStringLiteral("videoPeerAvatar")));
    EXPECT_EQ(program.text(QStringLiteral("videoPeerInitials")), QStringLiteral("BK"));
    QQuickItem* camera = program.item(QStringLiteral("video.lineVideo"));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->property("text").toString(), QStringLiteral("No camera"));
    EXPECT_FALSE(camera->isEnabled());

    ASSERT_TRUE(program.click(QStringLiteral("video.lineEndCall")));
    EXPECT_TRUE(program.waitFor([&] { return !program.visible(QStringLiteral("callModalVideoPanel")); }, 60000));
}

namespace {

// The voicemails the Voicemail view shows as not heard yet (their status line in bold).
int unheardVoicemails(Journey::Program& program)
{
    int unheard = 0;
    for (QQuickItem* status : program.items(QStringLiteral("rowStatus"))) {
        QQuickItem* row = status;
        while (row && !row->property("kind").isValid())
            row = row->parentItem();
        if (row && row->property("kind").toInt() == 2 && status->isVisible() && status->height() > 0
            && status->property("font").value<QFont>().bold())
            ++unheard;
    }
    return unheard;
}

// The Calls view's "Voicemail" line counts the voicemails the Voicemail view has not heard yet,
// and a click on it calls the voicemail: the calling window offers the call to "Voicemail", and
// its Call calls it.
TEST(CallsJourney, TheNewVoicemailLineCountsTheUnheardVoicemailsAndCallsTheVoicemail)
{
    Journey::Program& program = Journey::Program::signedIn();
    ASSERT_TRUE(program.ready()) << program.why().toStdString();
    ASSERT_TRUE(program.click(QStringLiteral("tabButtonVoicemail")));
    // The demo data's voicemails, of which the newest two are not heard.
    const auto names = [&] {
        QStringList shown;
        for (QQuickItem* name : program.items(QStringLiteral("rowName")))
            if (name->isVisible() && name->height() > 0)
                shown << name->property("text").toString();
        return shown;
    };
    ASSERT_TRUE(program.waitFor([&] {
        return names().contains(QStringLiteral("Cleo Marsh")) && names().contains(kUnknownCaller)
            && unheardVoicemails(program) > 0;
    })) << names().join(QLatin1Char('|')).toStdString();
    const int unheard = unheardVoicemails(program);
    ASSERT_TRUE(program.click(QStringLiteral("tabButtonCalls")));
    const QString line = unheard == 1 ? QStringLiteral("1 New voice message")
                                      : QStringLiteral("%1 New voice messages").arg(unheard);
    ASSERT_TRUE(program.waitFor([&] {
        return program.visible(QStringLiteral("newVoicemailRow")) && program.text(QStringLiteral("newVoicemailText")) == line;
    })) << program.text(QStringLiteral("newVoicemailText")).toStdString() << " against " << line.toStdString();

    ASSERT_TRUE(program.click(QStringLiteral("newVoicemailRow")));
    ASSERT_TRUE(program.waitFor([&] {
        return program.visible(QStringLiteral("callVoicemail")) && program.text(QStringLiteral("incomingName")) == QStringLiteral("Voicemail");
    })) << program.text(QStringLiteral("incomingName")).toStdString();
    ASSERT_TRUE(program.click(QStringLiteral("callVoicemail")));
    EXPECT_TRUE(program.waitFor([&] { return callingTitle(program) == QStringLiteral("1") + kDash + "Outgoing call"; }))
        << callingTitle(program).toStdString();
    EXPECT_TRUE(program.waitFor([&] { return program.text(QStringLiteral("incomingName")) == QStringLiteral("*86"); }))
        << program.text(QStringLiteral("incomingName")).toStdString();
    EXPECT_TRUE(cancelOutgoing(program));
}

} // namespace
