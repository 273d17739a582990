/*
 * Keeps the user interface palette in one map from colour id to entry and computes many of its
 * colours from others. Construction loads the built-in rows, swaps brand colours for the UCaaS
 * variant and derives the rest, all while m_initializing is set, which lets empty values in and
 * records defaults. Later edits such as changeColor go through setColor, which can mark a colour
 * custom; updateDerivedColors then recomputes the rule-based colours that are not custom. Whoever
 * changes a source colour has to run that step, or the dependent colours stay stale. Bulk edits
 * store their colours silently and signal afterwards.
 */
#include "ui/pc/libqml/utils/Style.h"

#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/SystemInfo.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"

#include <QDateTime>
#include <QFontDatabase>
#include <QSet>
#include <cmath>

namespace QML {

// The style that instance() returns: the last one constructed or, once that is destroyed, the
// newest survivor. Null while none is alive.
Style* Style::m_self = nullptr;

namespace {

const QString kDefaultFontFamily = QStringLiteral("Roboto");

// One built-in colour, which loadDefaultColors passes to setColor.
struct PaletteRow
{
    const char* id;
    // Either #RRGGBB or empty. An empty value makes an invalid QColor, which applyColor recognises
    // during loading and fills from a source.
    const char* value;
    // How deep a bulk operation must go to reach the colour: a call with Standard touches Basic
    // and Standard rows but not Advanced ones.
    Style::Level level;
};

// The built-in palette, in loading order: neutral and symbolic colours, brand colours, then the
// semantic colours, most of which start empty and are derived by updateDerivedColors().
const PaletteRow kPalette[] = {
    {"SymbolicGreen", "#44CF50", Style::Advanced}, {"SymbolicOrange", "#F2A62C", Style::Advanced},
    {"SymbolicRed", "#FF5C4A", Style::Advanced}, {"Gray10", "#F2F4F5", Style::Advanced},
    {"Gray20", "#E6E8E8", Style::Advanced}, {"Gray30", "#D2D5D6", Style::Advanced},
    {"Gray40", "#B4B6B8", Style::Advanced}, {"Gray50", "#929596", Style::Advanced},
    {"Gray60", "#737678", Style::Advanced}, {"Gray70", "#535759", Style::Advanced},
    {"Gray80", "#383C40", Style::Advanced}, {"Gray90", "#24282B", Style::Advanced},
    {"Gray100", "#171B1F", Style::Advanced}, {"PureWhite", "#FFFFFF", Style::Advanced},
    {"PureBlack", "#000000", Style::Advanced},

    {"PrimaryBackground", "#171B1F", Style::Basic}, {"SecondaryBackground", "#16A693", Style::Basic},
    {"TertiaryBackground", "#1B8728", Style::Basic}, {"CellSelectedBackground", "#16A693", Style::Basic},
    {"ChatBackground", "#007EA8", Style::Basic}, {"IncomingChatBalloon", "#000000", Style::Basic},
    {"OutgoingChatBalloon", "#FFFFFF", Style::Basic}, {"PrimaryButton", "#16A693", Style::Basic},

    {"PrimaryText", "", Style::Standard}, {"SecondaryText", "", Style::Standard},
    {"NavIcon", "", Style::Standard}, {"SelectedNavIcon", "", Style::Standard},
    {"IncomingChatText", "#333333", Style::Standard}, {"OutgoingChatText", "#333333", Style::Standard},
    {"ChatPrimaryText", "#333333", Style::Standard}, {"ChatSecondaryText", "#666666", Style::Standard},
    {"SelectedTab", "", Style::Standard}, {"PrimaryButtonReverse", "", Style::Standard},
    {"PrimarySeparator", "", Style::Standard}, {"Icon", "", Style::Standard},
    {"SelectedIcon", "", Style::Standard}, {"AccentText", "", Style::Standard},
    {"AvatarBackground", "", Style::Standard}, {"AvatarIcon", "", Style::Standard},
    {"SearchBackground", "", Style::Standard}, {"SearchBackgroundFocus", "", Style::Standard},
    {"CallBackground", "", Style::Standard}, {"HighlightedBackground", "", Style::Standard},
    {"LoginBackground", "", Style::Standard},

    {"ContentBackground", "", Style::Advanced}, {"MainBackground", "", Style::Advanced},
    {"PrimaryContentText", "", Style::Advanced}, {"SecondaryContentText", "", Style::Advanced},
    {"SelectedNavIconBackground", "", Style::Advanced}, {"Headers", "", Style::Advanced},
    {"Separators", "", Style::Advanced}, {"BadgeBackground", "", Style::Advanced},
    {"BadgeText", "", Style::Advanced}, {"UnselectedTabBackground", "", Style::Advanced},
    {"UnselectedTabText", "", Style::Advanced}, {"AppNotification", "", Style::Advanced},
    {"AppNotificationBackground", "", Style::Advanced}, {"AppNotificationText", "", Style::Advanced},
    {"AccentUnread", "", Style::Advanced}, {"AccentMissedCalls", "", Style::Advanced},
    {"AccentSearchResults", "", Style::Advanced}, {"PrimaryLoginText", "", Style::Advanced},
    {"SecondaryLoginText", "", Style::Advanced}, {"LoginTextSelected", "", Style::Advanced},
    {"LoginCheckBox", "", Style::Advanced}, {"LoginCellBackground", "", Style::Advanced},
    {"HoverBackground", "", Style::Advanced}, {"CallButton", "", Style::Advanced},
    {"CallButtonReverse", "", Style::Advanced}, {"ChatButton", "", Style::Advanced},
    {"ChatButtonReverse", "", Style::Advanced}, {"CallControlButton", "", Style::Advanced},
    {"CallControlButtonSelected", "", Style::Advanced}, {"CallControlButtonReverse", "", Style::Advanced},
    {"MainHeaderButton", "", Style::Advanced}, {"MainHeaderButtonIcon", "", Style::Advanced},
    {"InfoButton", "", Style::Advanced}, {"InfoButtonReverse", "", Style::Advanced},
    {"FileAvatarBackground", "", Style::Advanced}, {"WidgetOn", "", Style::Advanced},
    {"WidgetOff", "", Style::Advanced}, {"WidgetReverse", "", Style::Advanced},
    {"TooltipBackground", "#323232", Style::Advanced}, {"TooltipText", "#FFFFFF", Style::Advanced},
    {"ToasterBackground", "", Style::Advanced}, {"ToasterOutline", "", Style::Advanced},
    {"ToasterText", "", Style::Advanced}, {"NotificationBackground", "", Style::Advanced},
    {"NotificationOutline", "", Style::Advanced}, {"NotificationText", "", Style::Advanced},
    {"EmoticonsBackground", "", Style::Advanced}, {"DimmedText", "", Style::Advanced},
    {"DisabledBackground", "", Style::Advanced}, {"DisabledText", "", Style::Advanced},
    {"ErrorText", "", Style::Advanced}, {"ErrorBackground", "", Style::Advanced},
    {"ErrorOutlineInputField", "", Style::Advanced}, {"SharingBarText", "", Style::Advanced},
    {"SharingBarBackground", "", Style::Advanced}, {"ScrollBar", "", Style::Advanced},
    {"FocusRing", "#22C7D6", Style::Advanced}, {"ListHoverBackground", "", Style::Advanced},
    {"ListSelectedBackground", "", Style::Advanced}, {"DialpadButton", "", Style::Advanced},
    {"ActiveSpeaker", "#73E3FF", Style::Advanced}, {"MeetingBackground", "#0C2C3E", Style::Advanced},
    {"MeetingText", "#FFFFFF", Style::Advanced}, {"ActiveListBackgroundMask", "", Style::Advanced},
    {"ActiveListHoverBackground", "", Style::Advanced}, {"ActiveListSelectedBackground", "", Style::Advanced},
};

// A derived colour whose source is the same in light and dark mode, or differs.
struct DerivedRule
{
    const char* id;
    // Id of the source colour in light mode; applyColor looks it up when the rule runs.
    const char* light;
    const char* dark;
    // Opacity from 0 to 1, cut down to a whole number of 255 steps: 0.08 * 255 = 20.4 is stored as
    // 20.
    double alpha;
};

} // namespace

// The bool has no effect. The palette is complete when the constructor returns, and a
// QGuiApplication must exist by then because QFontDatabase depends on it.
Style::Style(bool, QObject* parent)
    : QObject(parent)
    , m_fontFamily(kDefaultFontFamily)
{
    ULM_CHECK(!m_self);
    // Seeded from the clock, so randomizeAll gives a different sequence from run to run.
    m_random.seed(static_cast<std::mt19937::result_type>(QDateTime::currentMSecsSinceEpoch()));
    m_self = this;
    liveStyles().append(this);

    loadDefaultColors();
    readImageColors();
    // Must come after both loaders: from here on setColor refuses empty values, applyColor leaves
    // custom colours alone and getColor warns about unknown ids.
    m_initializing = false;

    // Registers the faces of the default family from the application's resources, so the family
    // need not be installed on the machine.
    for (const char* font : {":/fonts/Roboto-Italic.ttf", ":/fonts/Roboto-Bold.ttf", ":/fonts/Roboto-Light.ttf",
                             ":/fonts/Roboto-Medium.ttf", ":/fonts/Roboto-Regular.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(font));
}

Style::~Style()
{
    // Code that reaches the style through instance() must not see a deleted object; a style made
    // beside the process's one (and now gone) gives the place back to the newest one still alive.
    QList<Style*>& alive = liveStyles();
    // Has to happen before the choice below, or last() could return the object being destroyed.
    alive.removeAll(this);
    if (m_self == this)
        m_self = alive.isEmpty() ? nullptr : alive.last();
}

// The list is built on first use, so it does not depend on the order in which static objects are
// initialised. It does not own the styles.
QList<Style*>& Style::liveStyles()
{
    static QList<Style*> styles;
    return styles;
}

Style* Style::instance()
{
    ULM_CHECK(m_self);
    return m_self;
}

QString Style::logoSource() const
{
    return QStringLiteral("qrc:/windows/LoginWindow/login_window_bg.png");
}

// With force the signal goes out even for an unchanged family. Writes from QML arrive through the
// overload without force, so assigning the same value again does not signal.
void Style::setFontFamily(const QString& family, bool force)
{
    if (family == m_fontFamily && !force)
        return;
    m_fontFamily = family;
    emit fontFamilyChanged();
}

// Without a shared QML engine the signal is not sent at all, so C++ receivers get nothing either.
void Style::emitColorsChangedIfEngine()
{
    if (Utils::SharedQmlEngineHelper::getSharedQmlEngine())
        emit colorsChanged();
}

// An unknown id counts as Advanced, so an import limited to a lower level skips it.
Style::Level Style::levelOf(const QString& id) const
{
    auto it = m_Colors.constFind(id);
    return it == m_Colors.constEnd() ? Advanced : it->level;
}

// Stores one colour and leaves the colours derived from it untouched; callers run
// updateDerivedColors once they have set everything they want to change.
void Style::setColor(const QString& id, const QString& color, Level level, bool emitSignal, bool custom)
{
    const QColor current = getColor(id);
    // name() leaves out the alpha, so opacity plays no part in this comparison. On a match nothing
    // is written: level, custom flag and default stay as they are, and no signal is sent.
    if (current.isValid() && current.name() == color)
        return;
    const auto existing = m_Colors.constFind(id);

    const bool valid = QColor::isValidColor(color);
    // Forms with more than six digits, such as #AARRGGBB, are refused after loading because
    // opacity belongs to applyColor. #RGB, #RRGGBB and names such as red pass. During loading the
    // test is off, since empty palette rows have to get in.
    if (!m_initializing && (!valid || (color.startsWith(QLatin1Char('#')) && color.size() > 7))) {
        qCDebug(appUi).noquote() << "invalid color: " + color;
        return;
    }

    ColorEntry entry;
    entry.color = QColor(color);
    // An empty palette row is not a valid colour, so it stays non-custom even though the loader
    // asks for custom, and later derivations may still change it.
    entry.custom = custom && valid;
    entry.level = level;
    // Loading and branding define what setDefaults goes back to; other edits carry the old default
    // over. An id first added by such an edit has an empty default, which setColor refuses on a
    // reset, so its colour stays.
    if (m_initializing || m_brandingUpdate)
        entry.defaultValue = color;
    else if (existing != m_Colors.constEnd())
        entry.defaultValue = existing->defaultValue;
    // A new colour keeps the opacity of the old one: PrimarySeparator, derived with alpha 25,
    // still has alpha 25 after being set to red.
    if (existing != m_Colors.constEnd())
        entry.color.setAlpha(existing->color.alpha());

    m_Colors.insert(id, entry);
    if (emitSignal)
        emitColorsChangedIfEngine();
}

// Sets one colour from a source, which may be a colour id or a literal colour such as #FF0000.
// With an empty source only the opacity changes.
void Style::applyColor(const QString& to, const QString& from, double alpha)
{
    // A failed check is only logged and the call goes on. A source that cannot be resolved then
    // yields black, because an invalid QColor is named #000000.
    if (!(m_Colors.contains(to) && (from.isEmpty() || QColor(from).isValid() || m_Colors.value(from).color.isValid())))
        qCCritical(appUlm).noquote() << "m_Colors.contains(to) && (from.isEmpty() || QColor(from).isValid() || "
                                        "m_Colors.value(from).color.isValid()) failed";

    ColorEntry entry = m_Colors.value(to);
    // A colour that was set explicitly wins over its rule and keeps its opacity too. This also
    // protects the colours named by a branding while the others are derived around them.
    if (!m_initializing && entry.custom)
        return;

    // During loading a row with its own value keeps it and takes only the opacity from the rule:
    // TooltipBackground stays #323232 although its rule names Gray80. An empty row is still
    // invalid, so it takes the source colour.
    const bool replace = m_brandingUpdate || !m_initializing || !entry.color.isValid();
    if (replace && !from.isEmpty()) {
        const QColor direct(from);
        entry.color = direct.isValid() ? direct : QColor(m_Colors.value(from).color.name());
    }
    entry.color.setAlpha(static_cast<int>(alpha * 255));
    if (m_initializing || m_brandingUpdate)
        entry.defaultValue = entry.color.name();
    m_Colors.insert(to, entry);
}

QColor Style::getColor(const QString& id) const
{
    TESSEL_ASSERT_RETURN_VALUE(id.length() && !id.contains(' '), QColor());
    const auto it = m_Colors.constFind(id);
    // The warning is held back during loading, when setColor asks for ids that are not in the map
    // yet.
    if (!m_initializing && (it == m_Colors.constEnd() || !it->color.isValid()))
        qCWarning(appUi).noquote() << "Unsupported color id: " + id;
    return it == m_Colors.constEnd() ? QColor() : it->color;
}

// Levels are cumulative: 1 returns the Basic and Standard ids. The names come sorted, as the map
// iterates in key order.
QStringList Style::colorNames(int level) const
{
    QStringList names;
    for (auto it = m_Colors.constBegin(); it != m_Colors.constEnd(); ++it) {
        if (it->level <= level)
            names << it.key();
    }
    return names;
}

// Makes each channel linear and adds them up by weight. The weights sum to 1, so black gives 0 and
// white gives 1. Alpha is not read.
double Style::relativeLuminance(const QColor& color)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

bool Style::isDarkColor(const QColor& color) const
{
    const double reference = relativeLuminance(m_Colors.value(QStringLiteral("Gray100")).color);
    // Contrast ratio with the given colour taken as the lighter one. With Gray100 at #171B1F,
    // luminance about 0.011, the limit lies near a luminance of 0.22: white reaches about 17 and
    // is not dark, while Gray100 itself gives 1 and is. Changing Gray100 moves the limit.
    return (relativeLuminance(color) + 0.05) / (reference + 0.05) < 4.5;
}

// The order counts: the variant swap compares against the loaded values, and derivation needs the
// final source colours.
void Style::loadDefaultColors()
{
    for (const PaletteRow& row : kPalette)
        setColor(QString::fromLatin1(row.id), QString::fromLatin1(row.value), row.level, false, true);
    applyVariantColors();
    updateDerivedColors(false);
    emitColorsChangedIfEngine();
}

// Gives the UCaaS variant its own brand colours. In the constructor this runs while m_initializing
// is set, so the replacements are also recorded as the defaults that setDefaults restores.
void Style::applyVariantColors()
{
    if (!Ulm::Setting::Settings::isUCaaSVariant())
        return;
    // Each row holds an id, the value it must still have, and the replacement.
    static const char* const swaps[][3] = {
        {"SecondaryBackground", "#16A693", "#00A0D1"}, {"TertiaryBackground", "#1B8728", "#44CF50"},
        {"CellSelectedBackground", "#16A693", "#00A0D1"}, {"ChatBackground", "#007EA8", "#1DC4F2"},
        {"PrimaryButton", "#16A693", "#00A0D1"},
    };
    for (const auto& swap : swaps) {
        const QString id = QString::fromLatin1(swap[0]);
        // Compares parsed colours rather than text, so letter case does not matter; a colour with
        // any other value is left alone.
        if (m_Colors.value(id).color == QColor(QString::fromLatin1(swap[1])))
            setColor(id, QString::fromLatin1(swap[2]), Basic, false, true);
    }
}

// Recomputes the rule-based colours for the current m_darkMode. Rules run from top to bottom and
// may read the results of earlier ones, so a new rule has to stand below the rules that set its
// sources.
void Style::updateDerivedColors(bool signalChange)
{
    const bool dark = m_darkMode;
    auto color = [this](const char* id) { return m_Colors.value(QString::fromLatin1(id)).color; };
    auto apply = [this, dark](const char* id, const char* light, const char* darkSource, double alpha = 1.0) {
        applyColor(QString::fromLatin1(id), QString::fromLatin1(dark ? darkSource : light), alpha);
    };

    apply("LoginBackground", "PureWhite", "PureWhite");
    // Read only after LoginBackground has been applied, as it is still invalid on the first load.
    // The login colours follow the brightness of this background, not m_darkMode.
    const bool loginDark = isDarkColor(color("LoginBackground"));
    apply("PrimaryText", "Gray100", "Gray10");
    apply("SecondaryText", "Gray70", "Gray40");
    // In light mode the navigation icons follow PrimaryBackground: the built-in #171B1F counts as
    // dark, so they become PureWhite, while a bright background gives Gray90.
    const bool navLight = dark || isDarkColor(color("PrimaryBackground"));
    const char* navIconSource = navLight ? "PureWhite" : "Gray90";
    apply("NavIcon", navIconSource, navIconSource);
    const bool sameBackgrounds = color("PrimaryBackground") == color("SecondaryBackground");
    const bool selectedLight = dark && isDarkColor(color("SecondaryBackground"));
    // If both backgrounds are equal, SecondaryBackground would paint the selected icon in the
    // colour of PrimaryBackground, so NavIcon is used instead. NavIcon must already be applied
    // here.
    const char* selectedNavIcon = selectedLight ? "PureWhite" : sameBackgrounds ? "NavIcon" : "SecondaryBackground";
    apply("SelectedNavIcon", selectedNavIcon, selectedNavIcon);

    // Some rows feed later rows of the same table: PrimaryContentText comes before
    // UnselectedTabText, and AppNotification before AppNotificationBackground. Sorting the table
    // would break these chains on the first load.
    static const DerivedRule rulesA[] = {
        {"SelectedNavIconBackground", "PrimaryBackground", "Gray100", 1.0},
        {"Icon", "Gray80", "Gray30", 1.0},
        {"SelectedIcon", "PrimaryButton", "PrimaryButton", 1.0},
        {"AccentText", "PrimaryButton", "PrimaryButton", 1.0},
        {"AvatarBackground", "Gray30", "Gray30", 1.0},
        {"AvatarIcon", "Gray80", "Gray80", 1.0},
        {"SelectedTab", "Gray30", "Gray70", 1.0},
        {"PrimaryButtonReverse", "PureWhite", "PureWhite", 1.0},
        {"PrimarySeparator", "PureBlack", "PureWhite", 0.1},
        {"HighlightedBackground", "PrimaryButton", "PrimaryButton", 0.08},
        {"CallBackground", "PureWhite", "Gray80", 1.0},
        {"ContentBackground", "PureWhite", "Gray80", 1.0},
        {"MainBackground", "Gray10", "Gray90", 1.0},
        {"PrimaryContentText", "Gray100", "Gray10", 1.0},
        {"SecondaryContentText", "Gray70", "Gray40", 1.0},
        {"Headers", "Gray50", "Gray50", 1.0},
        {"Separators", "PureBlack", "PureWhite", 0.1},
        {"BadgeBackground", "SymbolicRed", "SymbolicRed", 1.0},
        {"BadgeText", "PureWhite", "PureWhite", 1.0},
        {"UnselectedTabBackground", "Gray10", "Gray90", 1.0},
        {"UnselectedTabText", "PrimaryContentText", "PrimaryContentText", 1.0},
        {"AppNotification", "SymbolicOrange", "SymbolicOrange", 1.0},
        {"AppNotificationBackground", "AppNotification", "AppNotification", 0.08},
        {"AppNotificationText", "SecondaryContentText", "SecondaryContentText", 1.0},
        {"AccentUnread", "PureBlack", "PureWhite", 1.0},
        {"AccentMissedCalls", "SymbolicRed", "SymbolicRed", 1.0},
        {"AccentSearchResults", "PrimaryButton", "PrimaryButton", 1.0},
    };
    for (const DerivedRule& rule : rulesA)
        apply(rule.id, rule.light, rule.dark, rule.alpha);

    // The choice is already made from loginDark, so the same source is passed for light and dark
    // mode.
    const char* loginText = loginDark ? "Gray10" : "Gray100";
    apply("PrimaryLoginText", loginText, loginText);
    const char* loginSecondary = loginDark ? "Gray40" : "Gray70";
    apply("SecondaryLoginText", loginSecondary, loginSecondary);
    const char* loginCheckBox = loginDark ? "Gray70" : "Gray30";
    apply("LoginCheckBox", loginCheckBox, loginCheckBox);
    apply("LoginTextSelected", "PrimaryButton", "PrimaryButton");
    const char* loginCell = loginDark ? "PureWhite" : "PureBlack";
    apply("LoginCellBackground", loginCell, loginCell);

    // WidgetReverse reads PrimaryButtonReverse, which the first table sets.
    static const DerivedRule rulesB[] = {
        {"CallButton", "TertiaryBackground", "TertiaryBackground", 1.0},
        {"CallButtonReverse", "PureWhite", "PureWhite", 1.0},
        {"ChatButton", "ChatBackground", "ChatBackground", 1.0},
        {"ChatButtonReverse", "PureWhite", "PureWhite", 1.0},
        {"CallControlButton", "Gray80", "Gray70", 1.0},
        {"CallControlButtonSelected", "PrimaryButton", "PrimaryButton", 1.0},
        {"CallControlButtonReverse", "PureWhite", "PureWhite", 1.0},
        {"MainHeaderButton", "PureWhite", "PureWhite", 1.0},
        {"MainHeaderButtonIcon", "Gray80", "Gray80", 1.0},
        {"SearchBackground", "PureBlack", "PureWhite", 0.08},
        {"SearchBackgroundFocus", "PureBlack", "PureWhite", 0.16},
        {"InfoButton", "Gray60", "Gray60", 1.0},
        {"InfoButtonReverse", "PureWhite", "PureWhite", 1.0},
        {"FileAvatarBackground", "Gray30", "Gray60", 1.0},
        {"WidgetOn", "PrimaryButton", "PrimaryButton", 1.0},
        {"WidgetOff", "Gray30", "Gray30", 1.0},
        {"WidgetReverse", "PrimaryButtonReverse", "PrimaryButtonReverse", 1.0},
        {"TooltipBackground", "Gray80", "Gray80", 1.0},
        {"TooltipText", "PureWhite", "PureWhite", 1.0},
        {"ToasterBackground", "Gray20", "Gray90", 0.92},
        {"ToasterOutline", "Gray10", "Gray80", 1.0},
        {"ToasterText", "Gray100", "Gray10", 1.0},
        {"NotificationBackground", "PureBlack", "PureBlack", 0.8},
        {"NotificationOutline", "PureBlack", "PureBlack", 0.2},
        {"NotificationText", "PureWhite", "PureWhite", 1.0},
        {"EmoticonsBackground", "PureWhite", "Gray80", 1.0},
        {"DimmedText", "Gray50", "Gray50", 0.8},
        {"DisabledText", "Gray50", "Gray50", 0.4},
        {"DisabledBackground", "Gray60", "Gray60", 0.2},
        {"ErrorText", "SymbolicRed", "SymbolicRed", 1.0},
    };
    for (const DerivedRule& rule : rulesB)
        apply(rule.id, rule.light, rule.dark, rule.alpha);

    apply("SharingBarText", navIconSource, navIconSource);

    // The hover and selected colours of the active list are built on CallButton, so this table has
    // to run after rulesB.
    static const DerivedRule rulesC[] = {
        {"SharingBarBackground", "PrimaryBackground", "PrimaryBackground", 1.0},
        {"ScrollBar", "Gray60", "Gray60", 0.8},
        {"ListHoverBackground", "CellSelectedBackground", "CellSelectedBackground", 0.08},
        {"ListSelectedBackground", "CellSelectedBackground", "CellSelectedBackground", 0.16},
        {"DialpadButton", "Gray30", "Gray60", 1.0},
        {"ErrorBackground", "SymbolicRed", "SymbolicRed", 0.12},
        {"ErrorOutlineInputField", "SymbolicRed", "SymbolicRed", 1.0},
        {"HoverBackground", "PureBlack", "PureWhite", 0.12},
        {"ActiveListHoverBackground", "CallButton", "CallButton", 0.08},
        {"ActiveListSelectedBackground", "CallButton", "CallButton", 0.16},
        {"ActiveListBackgroundMask", "PureBlack", "PureWhite", 0.08},
    };
    for (const DerivedRule& rule : rulesC)
        apply(rule.id, rule.light, rule.dark, rule.alpha);

    // Emitted without the engine test. Callers that pass false send their own signal once their
    // work is complete, or leave that to their caller.
    if (!m_initializing && signalChange)
        emit colorsChanged();
}

// The signal from setColor goes out while dependent colours still have their old values; the one
// from updateDerivedColors lets QML read the new ones. An unknown id is added as Basic here,
// whereas an import treats it as Advanced.
void Style::changeColor(const QString& colorId, const QString& color)
{
    setColor(colorId, color, m_Colors.contains(colorId) ? m_Colors.value(colorId).level : Basic, true, true);
    updateDerivedColors(true);
}

void Style::setDefaults(int level, bool signalChange)
{
    // The loop walks a copy because setColor writes to m_Colors.
    const auto snapshot = m_Colors;
    for (auto it = snapshot.constBegin(); it != snapshot.constEnd(); ++it) {
        if (it->level <= level)
            setColor(it.key(), it->defaultValue, it->level, false, false);
    }
    // After a partial reset the remaining rule-based colours must follow the restored sources. At
    // Advanced this is not needed, as derived colours have recorded defaults of their own.
    if (level < Advanced)
        updateDerivedColors(signalChange);
    if (m_fontFamily != kDefaultFontFamily)
        setFontFamily(kDefaultFontFamily, true);
    if (signalChange)
        emitColorsChangedIfEngine();
}

// Changes the entries in place, past setColor, so custom flags and defaults survive and
// setDefaults can bring the recorded colours back.
void Style::invertAll(int level)
{
    for (auto it = m_Colors.begin(); it != m_Colors.end(); ++it) {
        // Flips red, green and blue and leaves alpha alone: #16A693 becomes #E9596C.
        if (it->level <= level)
            it->color = QColor::fromRgba(it->color.rgba() ^ 0x00FFFFFFu);
    }
    if (level < Advanced)
        updateDerivedColors(false);
    emitColorsChangedIfEngine();
}

void Style::randomizeAll(int level)
{
    QSet<QRgb> handedOut;
    const auto snapshot = m_Colors;
    for (auto it = snapshot.constBegin(); it != snapshot.constEnd(); ++it) {
        // setColor would keep an alpha of 0, so a new colour would not be visible on a fully
        // transparent entry.
        if (it->level > level || it->color.alpha() == 0)
            continue;
        QRgb rgb;
        // Draws again until the 24-bit value is new in this call, so two entries are not handed
        // the same random colour. The loop relies on the palette being tiny beside the 16.7
        // million possible values.
        do {
            rgb = static_cast<QRgb>(m_random()) & 0xFFFFFFu;
        } while (handedOut.contains(rgb));
        handedOut.insert(rgb);
        // Marked custom, so that the derivation below does not replace the random colours.
        setColor(it.key(), QColor(rgb).name(), it->level, false, true);
    }
    if (level < Advanced)
        updateDerivedColors(false);
    emitColorsChangedIfEngine();
}

} // namespace QML
