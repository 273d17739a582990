/*
 * Runs a Style through colour export and import with files in a temporary folder, then checks
 * which colour each image path is painted in. Every test starts from reset settings and a new
 * Style, so literal values such as #16a693 for PrimaryButton are the defaults. Import reports no
 * result to its caller, so refused records are recognised by unchanged colours, by ids that do not
 * appear and by captured log messages.
 */
#include "outside/ulm/Setting/Settings.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinting.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

using QML::Style;

class StyleColorFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings are static and outlive a test. One test here switches on-the-fly branding off,
        // and import depends on that switch.
        Ulm::Setting::Settings::reset();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // folder or with a null style.
        ASSERT_TRUE(dir.isValid());
        style = std::make_unique<Style>();
    }

    QUrl file(const QString& name) const { return QUrl::fromLocalFile(dir.filePath(name)); }

    // A file that cannot be opened reads as empty, so a failed export shows up as a content
    // mismatch.
    QByteArray read(const QString& name) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Returns void because ASSERT_TRUE needs it; a failure leaves only this helper and the calling
    // test goes on. The file is closed when f goes out of scope, so the bytes are written out
    // before an import reads them.
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    // Held by pointer so that a test can replace the Style halfway through.
    std::unique_ptr<Style> style;
};

TEST_F(StyleColorFilesTest, ExportOfBasicColoursWritesEightSortedLines)
{
    // With false as the second argument no font records are written. Records are sorted by id and
    // end in CRLF.
    style->exportCsv(file("basic.csv"), false, Style::Basic);
    EXPECT_EQ(read("basic.csv"),
              "CellSelectedBackground,#16a693\r\nChatBackground,#007ea8\r\nIncomingChatBalloon,#000000\r\n"
              "OutgoingChatBalloon,#ffffff\r\nPrimaryBackground,#171b1f\r\nPrimaryButton,#16a693\r\n"
              "SecondaryBackground,#16a693\r\nTertiaryBackground,#1b8728\r\n");
}

TEST_F(StyleColorFilesTest, ExportThenImportGivesTheSameColoursAndFont)
{
    // Random colours make sure that an import which did nothing could not pass by matching the
    // defaults.
    style->randomizeAll(Style::Advanced);
    style->setFontFamily("DejaVu Sans", false);
    style->exportCsv(file("all.csv"), true, Style::Advanced);
    const QByteArray exported = read("all.csv");
    // The one family is written under the keys of both platforms, whichever platform the test runs
    // on.
    EXPECT_TRUE(exported.contains("defaultFontFamilyWin,DejaVu Sans\r\n"));
    EXPECT_TRUE(exported.contains("defaultFontFamilyMac,DejaVu Sans\r\n"));

    QMap<QString, QRgb> expected;
    for (const QString& id : style->colorNames(Style::Advanced))
        expected.insert(id, style->getColor(id).rgba());

    // The old Style is destroyed before the new one is built; assigning directly would let both
    // exist for a moment.
    style.reset();
    style = std::make_unique<Style>();
    UiTest::LogCapture log;
    style->importCsv(file("all.csv"), Style::Advanced);
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        EXPECT_EQ(style->getColor(it.key()).rgba(), it.value()) << it.key().toStdString();
    EXPECT_EQ(style->fontFamily(), "DejaVu Sans");
    // The other platform's font key is read as a colour and refused.
    EXPECT_TRUE(log.contains(QtDebugMsg, "invalid color: DejaVu Sans"));
    // The refused font record must not have added an id of its own.
    EXPECT_EQ(style->colorNames(Style::Advanced).size(), expected.size());
}

TEST_F(StyleColorFilesTest, ImportToleratesLineEndsAndIgnoresBadRecords)
{
    // Mixes LF, CRLF and blank lines. The records with a third field, an alpha value, a space in
    // the id or an empty id must each be dropped without stopping the import, since the last line
    // still has to take effect.
    write("mixed.csv",
          "PrimaryButton,#102030\n\n\nChatBackground,#203040\r\n"
          "IncomingChatBalloon,#aabbcc,extra\n"
          "PrimaryText,#80FF0000\n"
          "Primary Text,#ffffff\n"
          ",#ffffff\n"
          "PrimaryButton,#112233\n");
    UiTest::LogCapture log;
    style->importCsv(file("mixed.csv"), Style::Advanced);
    EXPECT_EQ(style->getColor("PrimaryButton").name(), "#112233"); // a later line wins
    EXPECT_EQ(style->getColor("ChatBackground").name(), "#203040");
    // The record with three fields is dropped whole, so the default black stays instead of
    // #aabbcc.
    EXPECT_EQ(style->getColor("IncomingChatBalloon").name(), "#000000");
    // PrimaryText still follows Gray100. name() leaves out alpha, so the comparison is with the
    // opaque colour.
    EXPECT_EQ(style->getColor("PrimaryText"), QColor(style->getColor("Gray100").name()));
    EXPECT_TRUE(log.contains(QtDebugMsg, "invalid color: #80FF0000"));
    EXPECT_FALSE(style->colorNames(Style::Advanced).contains("Primary Text"));
    EXPECT_FALSE(style->colorNames(Style::Advanced).contains(""));
}

TEST_F(StyleColorFilesTest, ImportAtBasicLevelLeavesStandardIdsAndRederives)
{
    // PrimaryButton is one of the eight basic ids and PrimaryText is not, so at the Basic level
    // only the first record is applied.
    write("levels.csv", "PrimaryButton,#102030\nPrimaryText,#ff0000\n");
    style->importCsv(file("levels.csv"), Style::Basic);
    EXPECT_EQ(style->getColor("PrimaryButton").name(), "#102030");
    EXPECT_EQ(style->getColor("SelectedIcon").name(), "#102030"); // derived again
    EXPECT_EQ(style->getColor("PrimaryText").name(), style->getColor("Gray100").name());
}

TEST_F(StyleColorFilesTest, ImportDoesNothingWithoutOnTheFlyBranding)
{
    write("off.csv", "PrimaryButton,#102030\n");
    // The Style already exists at this point, so the switch has to be honoured when the import is
    // called, not only at construction.
    Ulm::Setting::Settings::setOnTheFlyBrandingEnabled(false);
    style->importCsv(file("off.csv"), Style::Advanced);
    EXPECT_EQ(style->getColor("PrimaryButton").name(), "#16a693");
}

TEST_F(StyleColorFilesTest, UnreadableAndUnwritableFilesAreSilent)
{
    style->importCsv(file("missing.csv"), Style::Advanced);
    // Export does not create missing parent folders.
    style->exportCsv(QUrl::fromLocalFile(dir.filePath("no/such/folder/x.csv")), false, Style::Basic);
    EXPECT_FALSE(QFile::exists(dir.filePath("no/such/folder/x.csv")));
    EXPECT_EQ(style->getColor("PrimaryButton").name(), "#16a693");
}

struct ImageColourCase
{
    const char* path;
    const char* colourId; // null: an invalid colour
};

TEST_F(StyleColorFilesTest, ImagesArePaintedByStateFromTheirGroup)
{
    // A path is split into a base name and a state: "chat_active_hover" is base "chat" in state
    // "active_hover". The group then gives the colour id for that state. The history_missed rows
    // stay red in both states tested, and leave_space has no state suffix but still gets a colour.
    const ImageColourCase cases[] = {
        {"windows/Toolbar/chat_normal.png", "Icon"},
        {"windows/Toolbar/chat_hover.png", "SelectedIcon"},
        {"windows/Toolbar/chat_active.png", "SelectedIcon"},
        {"windows/Toolbar/chat_active_hover.png", "SelectedIcon"},
        {"windows/MainList/history_missed_normal.png", "SymbolicRed"},
        {"windows/MainList/history_missed_active_hover.png", "SymbolicRed"},
        {"windows/InfoPane/leave_space.png", "SymbolicRed"},
        {"windows/MainList/history_incoming_normal.png", "Icon"},
        {"windows/MainList/history_incoming_hover.png", nullptr}, // its group gives only "normal"
    };
    style->changeColor("PrimaryButton", "#0000ff"); // SelectedIcon differs from Icon
    for (const ImageColourCase& c : cases) {
        // This holds for the row with the null colour too: belonging to a group does not mean that
        // every state has a colour.
        EXPECT_TRUE(style->isBrandedImage(c.path)) << c.path;
        // An invalid QColor does not equal black, so a state without a colour is told apart from
        // the opaque black given for an image outside every group.
        const QColor expected = c.colourId ? style->getColor(c.colourId) : QColor();
        EXPECT_EQ(style->getImageColor(c.path), expected) << c.path;
    }
    // The original of a state image is the "normal" image of the same base name.
    EXPECT_EQ(style->getOriginalImagePath("windows/Toolbar/chat_hover.png"), "windows/Toolbar/chat_normal.png");
    EXPECT_EQ(Style::getImageBaseName("windows/MainList/history_missed_active_hover.png"),
              "windows/MainList/history_missed");
}

TEST_F(StyleColorFilesTest, ImagesOutsideEveryGroupAreBlackAndLogged)
{
    UiTest::LogCapture log;
    // Asking whether an image is branded is an ordinary question answered with false; it is the
    // two getters below that treat an unknown path as a failed assertion and return a fallback.
    EXPECT_FALSE(style->isBrandedImage("windows/Nowhere/icon_normal.png"));
    EXPECT_EQ(style->getImageColor("windows/Nowhere/icon_normal.png"), QColor(0, 0, 0, 255));
    EXPECT_TRUE(log.containsStart(QtCriticalMsg,
                                  "isBrandedImage(imagePath) failed. Returning from failed assertion with return value "));
    EXPECT_EQ(style->getOriginalImagePath("windows/Nowhere/icon_normal.png"), QString());
    EXPECT_TRUE(log.containsStart(QtCriticalMsg,
                                  "isBrandedImage(imageBase) failed. Returning from failed assertion with return value "));
}

} // namespace
