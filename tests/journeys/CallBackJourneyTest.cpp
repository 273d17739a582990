// Calling back from the history: a double click on a Calls row, "Call back" in a voicemail row's
// menu and "Call" in a conversation row's menu each start a call that the calling window shows,
// and the calling window's Cancel ends it.
#include "tests/journeys/Journey.h"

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

// Chooses the entry of the open row menu.
bool choose(Journey::Program& program, const QString& text)
{
    for (QQuickItem* entry : program.items(QStringLiteral("historyMenuEntry")))
        if (entry->isVisible() && entry->property("text").toString() == text)
            return program.click(entry);
    return false;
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
    };
    for (const Case& c : {Case{"tabButtonVoicemail", "Call back"}, Case{"tabButtonMessages", "Call"}}) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(program.click(QLatin1String(c.tab)));
        ASSERT_TRUE(program.waitFor([&] { return !historyRows(program).isEmpty(); }));
        // The first one-to-one row: a group conversation has no call entry.
        // The rows are looked up again for each try: the list may rebuild them while they settle.
        bool chosen = false;
        for (int at = 0; at < historyRows(program).size(); ++at) {
            ASSERT_TRUE(program.waitFor([&] {
                const QList<QQuickItem*> rows = historyRows(program);
                return at < rows.size() && program.click(rows.at(at), Qt::RightButton);
            }));
            program.settle();
            if (choose(program, QLatin1String(c.entry))) {
                chosen = true;
                break;
            }
            program.press(Qt::Key_Escape);
        }
        ASSERT_TRUE(chosen) << "no row offers " << c.entry;
        EXPECT_TRUE(program.waitFor([&] { return callingTitle(program) == QStringLiteral("1") + kDash + "Outgoing call"; }))
            << callingTitle(program).toStdString();
        EXPECT_TRUE(cancelOutgoing(program));
    }
}

} // namespace

namespace {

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
        return std::count_if(statuses.begin(), statuses.end(), [&](const QString& s) { return line.match(s).hasMatch(); }) >= 4
            && std::none_of(statuses.begin(), statuses.end(), [](const QString& s) { return s.startsWith(QLatin1String(" |")); });
    }, 10000)) << statuses.join('|').toStdString();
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

