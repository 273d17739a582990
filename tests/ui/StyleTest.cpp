/*
 * Checks how a style hands out colours and fonts: which ids exist, how derived colours follow
 * their sources in light and dark mode, and what changes, branding and defaults do to them. Most
 * tests go through one fixture, which clears the process-wide settings and builds a shared QML
 * engine helper and then a fresh style. They change colours by id and compare what the style
 * answers, the signals it sends and the lines it logs. The last test uses no fixture: it needs a
 * style that the application has already made and checks that this one is current again at the
 * end.
 */
#include "outside/ulm/Setting/Settings.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinting.h"
#include "tests/ui/SharedEngineScope.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QSet>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

using QML::Style;

class StyleTest : public ::testing::Test
{
protected:
    // The settings are static and outlive a test, so they are reset before the style is built; a
    // variant or branding switch left by an earlier test would otherwise reach this one.
    void SetUp() override
    {
        Ulm::Setting::Settings::reset();
        engineHelper = std::make_unique<Utils::SharedQmlEngineHelper>(nullptr);
        style = std::make_unique<Style>();
    }

    void setDarkMode(bool dark)
    {
        // The flag is written straight into the style, so the derived colours have to be
        // recomputed by hand in the next step.
        style->m_darkMode = dark;
        style->updateDerivedColors(false);
    }

    QColor color(const char* id) { return style->getColor(QString::fromLatin1(id)); }
    // QColor::name() gives "#rrggbb" without alpha, so the colour built from it is opaque. A
    // separator of black at alpha 25 therefore compares equal to plain black, and tests check
    // alpha on its own.
    QColor rgbOf(const char* id) { return QColor(color(id).name()); }

    // Members are destroyed in reverse order: the style goes first, then the engine helper, and
    // the scope last.
    UiTest::SharedEngineScope scope;
    std::unique_ptr<Utils::SharedQmlEngineHelper> engineHelper;
    std::unique_ptr<Style> style;
};

TEST_F(StyleTest, EveryColourIdAnswersInLightAndDarkMode)
{
    const QStringList ids = style->colorNames(Style::Advanced);
    EXPECT_EQ(ids.size(), 110);
    for (bool dark : {false, true}) {
        setDarkMode(dark);
        // Made after the mode switch and anew in each round, so it holds only what the lookups
        // below log. An id the style does not know would leave a warning here.
        UiTest::LogCapture log;
        for (const QString& id : ids)
            EXPECT_TRUE(style->getColor(id).isValid()) << id.toStdString() << (dark ? " dark" : " light");
        EXPECT_TRUE(log.lines(QtWarningMsg).isEmpty());
    }
}

TEST_F(StyleTest, LevelsSelectTheIdsInKeyOrder)
{
    // The list comparison is order-sensitive, so this pins the sorted order as well as the eight
    // ids.
    EXPECT_EQ(style->colorNames(Style::Basic),
              QStringList({"CellSelectedBackground", "ChatBackground", "IncomingChatBalloon", "OutgoingChatBalloon",
                           "PrimaryBackground", "PrimaryButton", "SecondaryBackground", "TertiaryBackground"}));
    const QStringList standard = style->colorNames(Style::Standard);
    EXPECT_EQ(standard.size(), 8 + 21);
    EXPECT_TRUE(standard.contains("PrimaryText"));
    EXPECT_FALSE(standard.contains("Gray10"));
}

struct DerivedCase
{
    const char* id;
    const char* lightSource;
    const char* darkSource;
    // Expected alpha of the derived colour, from 0 to 255. PrimarySeparator with 25 is black in
    // light mode and white in dark mode, both about 10 percent opaque.
    int alpha;
};

TEST_F(StyleTest, DerivedColoursFollowTheLightAndDarkRules)
{
    const DerivedCase cases[] = {
        {"PrimaryText", "Gray100", "Gray10", 255},
        {"SecondaryText", "Gray70", "Gray40", 255},
        {"Icon", "Gray80", "Gray30", 255},
        {"SelectedIcon", "PrimaryButton", "PrimaryButton", 255},
        {"PrimarySeparator", "PureBlack", "PureWhite", 25},
        {"HighlightedBackground", "PrimaryButton", "PrimaryButton", 20},
        {"ToasterBackground", "Gray20", "Gray90", 234},
        {"NotificationBackground", "PureBlack", "PureBlack", 204},
        {"NotificationOutline", "PureBlack", "PureBlack", 51},
        {"SearchBackgroundFocus", "PureBlack", "PureWhite", 40},
        {"ErrorBackground", "SymbolicRed", "SymbolicRed", 30},
        {"DisabledText", "Gray50", "Gray50", 102},
        {"AppNotificationBackground", "SymbolicOrange", "SymbolicOrange", 20},
        {"UnselectedTabText", "Gray100", "Gray10", 255},
        {"ActiveListHoverBackground", "TertiaryBackground", "TertiaryBackground", 20},
        {"WidgetReverse", "PureWhite", "PureWhite", 255},
    };
    for (bool dark : {false, true}) {
        setDarkMode(dark);
        for (const DerivedCase& c : cases) {
            const char* source = dark ? c.darkSource : c.lightSource;
            // Source and derived colour are read in the same mode, so a source that itself changes
            // with the mode, such as another derived colour, still compares correctly.
            EXPECT_EQ(rgbOf(c.id), rgbOf(source)) << c.id << (dark ? " dark" : " light");
            EXPECT_EQ(color(c.id).alpha(), c.alpha) << c.id;
        }
    }
}

TEST_F(StyleTest, TooltipBackgroundKeepsItsPaletteColourThroughDarkMode)
{
    EXPECT_EQ(color("TooltipBackground").name(), "#323232");
    setDarkMode(true);
    EXPECT_EQ(color("TooltipBackground").name(), "#323232");
    setDarkMode(false);
    EXPECT_EQ(color("TooltipBackground").name(), "#323232");
}

TEST_F(StyleTest, SelectedNavIconDependsOnBackgrounds)
{
    // Dark mode with a dark secondary background: white.
    style->changeColor("SecondaryBackground", "#102030");
    // The background was changed while the style was still light; the recomputation on this switch
    // has to take the new value into account.
    setDarkMode(true);
    EXPECT_EQ(rgbOf("SelectedNavIcon"), rgbOf("PureWhite"));

    // Light mode, equal primary and secondary backgrounds: follows NavIcon.
    setDarkMode(false);
    style->changeColor("SecondaryBackground", color("PrimaryBackground").name());
    EXPECT_EQ(rgbOf("SelectedNavIcon"), rgbOf("NavIcon"));

    // Light mode, different backgrounds: the secondary background.
    style->changeColor("SecondaryBackground", "#40e0d0");
    EXPECT_EQ(color("SelectedNavIcon").name(), "#40e0d0");
}

TEST_F(StyleTest, ChangedColourSurvivesDarkModeUntilDefaults)
{
    UiTest::LogCapture log;
    // QColor itself would read this text as half-transparent red (#AARRGGBB). The style refuses
    // it, logs it and leaves the derived colour as it was.
    style->changeColor("PrimaryText", "#80FF0000");
    EXPECT_TRUE(log.contains(QtDebugMsg, "invalid color: #80FF0000"));
    EXPECT_EQ(rgbOf("PrimaryText"), rgbOf("Gray100"));

    QSignalSpy changed(style.get(), &Style::colorsChanged);
    style->changeColor("PrimaryText", "red");
    EXPECT_EQ(color("PrimaryText"), QColor(Qt::red));
    EXPECT_GE(changed.count(), 1);

    setDarkMode(true);
    // A colour set explicitly wins over the light and dark rule, so it stays red through both
    // recomputations. setDefaults drops it, and the rule gives Gray100 and Gray10 again.
    EXPECT_EQ(color("PrimaryText"), QColor(Qt::red));
    setDarkMode(false);
    EXPECT_EQ(color("PrimaryText"), QColor(Qt::red));

    style->setDefaults(Style::Standard);
    EXPECT_EQ(rgbOf("PrimaryText"), rgbOf("Gray100"));
    setDarkMode(true);
    EXPECT_EQ(rgbOf("PrimaryText"), rgbOf("Gray10"));
}

TEST_F(StyleTest, BadAndUnknownIdsGiveInvalidColoursAndLog)
{
    UiTest::LogCapture log;
    EXPECT_FALSE(style->getColor("Primary Text").isValid());
    EXPECT_FALSE(style->getColor("").isValid());
    // The id with a space and the empty id each log this line, hence two. Only the start is
    // compared, because the message goes on with the returned value. NoSuchColour passes this
    // check and fails later, in the lookup, with a warning.
    EXPECT_EQ(log.countStart(QtCriticalMsg,
                             "id.length() && !id.contains(' ') failed. Returning from failed assertion with return value "),
              2);
    EXPECT_FALSE(style->getColor("NoSuchColour").isValid());
    EXPECT_TRUE(log.contains(QtWarningMsg, "Unsupported color id: NoSuchColour"));

    // A new id is looked up like any other before it is stored.
    style->changeColor("BrandNewColour", "red");
    EXPECT_TRUE(log.contains(QtWarningMsg, "Unsupported color id: BrandNewColour"));
    EXPECT_EQ(style->getColor("BrandNewColour"), QColor(Qt::red));
}

TEST_F(StyleTest, UCaaSVariantSwapsTheBrandColours)
{
    Ulm::Setting::Settings::setUCaaSVariant(true);
    // The variant is applied when a style is built, so the fixture's style has to be replaced.
    // Resetting first means the old one is gone before the new one is made.
    style.reset();
    style = std::make_unique<Style>();
    EXPECT_EQ(color("SecondaryBackground").name(), "#00a0d1");
    EXPECT_EQ(color("TertiaryBackground").name(), "#44cf50");
    EXPECT_EQ(color("ChatBackground").name(), "#1dc4f2");
    EXPECT_EQ(color("PrimaryButton").name(), "#00a0d1");
    EXPECT_EQ(color("SelectedIcon").name(), "#00a0d1");
    EXPECT_EQ(color("PrimaryBackground").name(), "#171b1f");
}

TEST_F(StyleTest, BrandingColoursBecomeTheDefaults)
{
    QSignalSpy changed(style.get(), &Style::colorsChanged);
    style->setOnTheFlyBrandingColors({{"PrimaryButton", "#123456"}, {"LoginBackground", "#000000"}});
    // One delivery of two colours sends one signal, not one for each colour.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(color("PrimaryButton").name(), "#123456");
    EXPECT_EQ(color("SelectedIcon").name(), "#123456");
    // A branded login background is explicit and stays; the login texts follow its darkness.
    EXPECT_EQ(color("LoginBackground").name(), "#000000");
    EXPECT_EQ(rgbOf("PrimaryLoginText"), rgbOf("Gray10"));

    style->changeColor("PrimaryButton", "#abcdef");
    EXPECT_EQ(color("SelectedIcon").name(), "#abcdef");
    style->setDefaults(Style::Advanced);
    // The defaults now hold the branded value, so going back to them undoes #abcdef but does not
    // bring back the built-in colour.
    EXPECT_EQ(color("PrimaryButton").name(), "#123456");

    // A later delivery starts again from these defaults.
    style->setOnTheFlyBrandingColors({{"ChatBackground", "#654321"}});
    EXPECT_EQ(color("PrimaryButton").name(), "#123456");
    EXPECT_EQ(color("ChatButton").name(), "#654321");
}

TEST_F(StyleTest, BrandingColoursAreIgnoredWhenBrandingIsOff)
{
    Ulm::Setting::Settings::setOnTheFlyBrandingEnabled(false);
    style->setOnTheFlyBrandingColors({{"PrimaryButton", "#123456"}});
    EXPECT_EQ(color("PrimaryButton").name(), "#16a693");
}

TEST_F(StyleTest, InvertTwiceRestoresAndRandomizeHandsOutDistinctColours)
{
    const QStringList basic = style->colorNames(Style::Basic);
    QList<QRgb> before;
    for (const QString& id : basic)
        before << style->getColor(id).rgba();

    style->invertAll(Style::Basic);
    // Inverting flips the three colour channels and leaves alpha: 17 1B 1F becomes E8 E4 E0, and a
    // second pass gives 17 1B 1F again.
    EXPECT_EQ(style->getColor("PrimaryBackground").rgb(), QColor("#171B1F").rgb() ^ 0x00FFFFFFu);
    style->invertAll(Style::Basic);
    for (int i = 0; i < basic.size(); ++i)
        EXPECT_EQ(style->getColor(basic[i]).rgba(), before[i]) << basic[i].toStdString();

    style->randomizeAll(Style::Basic);
    QSet<QRgb> seen;
    for (const QString& id : basic) {
        seen.insert(style->getColor(id).rgb());
        EXPECT_EQ(style->getColor(id).alpha(), 255);
    }
    // A set drops duplicates, so the sizes match only if no two basic ids received the same RGB
    // value. Gray10 is not a basic id and must stay untouched.
    EXPECT_EQ(seen.size(), basic.size());
    EXPECT_EQ(color("Gray10").name(), "#f2f4f5");
}

TEST_F(StyleTest, ColoursChangedIsSignalledOnlyWithASharedEngine)
{
    engineHelper.reset();
    ASSERT_EQ(Utils::SharedQmlEngineHelper::getSharedQmlEngine(), nullptr);
    QSignalSpy changed(style.get(), &Style::colorsChanged);
    style->setColor("PrimaryButton", "#111111", Style::Basic, true, true);
    EXPECT_EQ(changed.count(), 0);
    engineHelper = std::make_unique<Utils::SharedQmlEngineHelper>(nullptr);
    style->setColor("PrimaryButton", "#222222", Style::Basic, true, true);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(StyleTest, FontFamilyChangesAreSignalledOnce)
{
    QSignalSpy changed(style.get(), &Style::fontFamilyChanged);
    EXPECT_EQ(style->fontFamily(), "Roboto");
    style->setProperty("fontFamily", "DejaVu Sans");
    style->setProperty("fontFamily", "DejaVu Sans");
    EXPECT_EQ(changed.count(), 1);
    // With true the signal is sent even though the family is the same, which raises the count from
    // 1 to 2.
    style->setFontFamily("DejaVu Sans", true);
    EXPECT_EQ(changed.count(), 2);
    style->setDefaults(Style::Advanced);
    EXPECT_EQ(style->fontFamily(), "Roboto");
}

} // namespace

namespace {

// A style made beside the process's one is the process's style while it lives; once it is gone,
// the place goes back to the one before (in either order of deletion), never to nothing.
TEST(StyleInstance, AStyleMadeBesideTheProcesssOneGivesThePlaceBackWhenItGoes)
{
    ASSERT_TRUE(Style::hasInstance()) << "the application made the process's style";
    Style* const program = Style::instance();
    {
        UiTest::LogCapture log;
        auto first = std::make_unique<Style>();
        auto second = std::make_unique<Style>();
        EXPECT_EQ(Style::instance(), second.get());
        // The older of the two goes first, while the newer one is current. When the newer one goes
        // as well, the place must pass over the deleted one and return to the application's style.
        first.reset();
        EXPECT_EQ(Style::instance(), second.get());
        second.reset();
    }
    ASSERT_TRUE(Style::hasInstance());
    EXPECT_EQ(Style::instance(), program);
}

} // namespace
