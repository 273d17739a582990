// The small QML items: the progress ring's arc and precondition, the validators that clean what
// is typed and the device name's, the selected-text answer, and the outside-press area.
#include "tests/ui/LogCapture.h"
#include "ui/pc/libqml/items/CircularProgressBar.h"
#include "ui/pc/libqml/items/OutsideItemPressArea.h"
#include "ui/pc/libqml/items/TextSelectionFocusItem.h"
#include "ui/pc/libqml/items/Validators.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(SmallQmlItems, ProgressArcCoversTheValuesShareOfTheCircleClockwise)
{
    // Angles are in sixteenths of a degree, the unit QPainter's arcs take, and negative means
    // clockwise. A full circle is 360 * 16 = 5760, so 25 of 0 to 100 gives 5760 / 4 = 1440,
    // negated.
    EXPECT_EQ(QML::CircularProgressBar::progressSpan(0, 100, 25), -1440);
    EXPECT_EQ(QML::CircularProgressBar::progressSpan(0, 100, 100), -5760);
    EXPECT_EQ(QML::CircularProgressBar::progressSpan(0, 100, 0), 0);
}

TEST(SmallQmlItems, ProgressRingPaintsOnlyAValidRange)
{
    struct Case {
        const char* name;
        int minimum, maximum, current;
        QColor color;
        bool paints;
    };
    // One accepted case, then one broken condition at a time: minimum equal to maximum, current
    // one above the maximum, and a default QColor, which is invalid.
    const Case cases[] = {
        {"valid", 0, 100, 25, Qt::red, true},
        {"empty range", 50, 50, 50, Qt::red, false},
        {"value above", 0, 100, 101, Qt::red, false},
        {"no colour", 0, 100, 25, QColor(), false},
    };
    for (const Case& c : cases) {
        QML::CircularProgressBar bar;
        bar.setSize(QSizeF(48, 48));
        bar.setMinimumValue(c.minimum);
        bar.setMaximumValue(c.maximum);
        bar.setCurrentValue(c.current);
        bar.setColor(c.color);
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory. Without this fill the alpha scan below could
        // find pixels that the ring never painted.
        image.fill(Qt::transparent);
        UiTest::LogCapture log;
        QPainter painter(&image);
        bar.paint(&painter);
        bool painted = false;
        for (int y = 0; y < 48 && !painted; ++y)
            for (int x = 0; x < 48 && !painted; ++x)
                painted = qAlpha(image.pixel(x, y)) != 0;
        EXPECT_EQ(painted, c.paints) << c.name;
        // All three refusals log one critical message that starts with the range condition, even
        // where the value or the colour is at fault. The valid case must not log it.
        EXPECT_EQ(log.containsStart(QtCriticalMsg, "m_MinimumValue < m_MaximumValue"), !c.paints) << c.name;
    }
}

TEST(SmallQmlItems, ValidatorsCleanTheInputBeforeTheExpression)
{
    // validate() edits the string through its reference. The spaces go first, so "12 34 5" becomes
    // "12345" and matches; the raw text would fail, since the expression has no blank.
    QML::SpaceRemoverRegExpValidator digits(QRegExp(QStringLiteral("[0-9]*")));
    QString input = QStringLiteral("12 34 5");
    int pos = input.size();
    EXPECT_EQ(digits.validate(input, pos), QValidator::Acceptable);
    EXPECT_EQ(input, QStringLiteral("12345"));

    // A tab turns into a space instead of vanishing, so the two words stay apart. The expression
    // allows a space but no tab.
    QML::TabRemoverRegExpValidator words(QRegExp(QStringLiteral("[a-z ]*")));
    input = QStringLiteral("anna\tberg");
    pos = 0;
    EXPECT_EQ(words.validate(input, pos), QValidator::Acceptable);
    EXPECT_EQ(input, QStringLiteral("anna berg"));
}

// The sign-in window's device name is checked without a regular expression; it must answer as the
// regular-expression validator of its rule does, for every kind of blank.
TEST(SmallQmlItems, DeviceNameValidatorAnswersAsItsRegularExpression)
{
    // The rule is runs of non-blanks joined by blanks, with no blank at either end. "Tom " is
    // Intermediate because another letter would complete it, while " Tom" is Invalid because
    // nothing typed after it can help.
    const QRegularExpressionValidator expression(QRegularExpression(QStringLiteral("^[^\\s]+(\\s+[^\\s]+)*$")));
    const QML::DeviceNameValidator validator;
    // The no-break space cases matter because QChar::isSpace() counts U+00A0 as a space, while \s
    // without the Unicode properties option does not.
    const QString inputs[] = {
        "", " ", "   ", "\t", "Tom", "Tom's Phone", " Tom", "Tom ", "Tom  s", "Tom\ts", "Tom\n", "\rTom",
        "a\vb", "a\fb", QString::fromUtf8("Tom\u00a0"), QString::fromUtf8("\u00a0Tom"), QString::fromUtf8("Zo\u00eb"),
        "x", "x ", " x ", "a b c d",
    };
    for (const QString& input : inputs) {
        QString forExpression = input;
        QString forValidator = input;
        int expressionPos = 0;
        int validatorPos = 0;
        const QValidator::State expected = expression.validate(forExpression, expressionPos);
        EXPECT_EQ(validator.validate(forValidator, validatorPos), expected) << input.toStdString();
        // The Qt validator moves the position to the end of the text when it answers Invalid, so "
        // Tom" must give 4 here and not the initial 0.
        EXPECT_EQ(validatorPos, expressionPos) << input.toStdString();
        EXPECT_EQ(forValidator, input);
    }
}

TEST(SmallQmlItems, SelectedTextAnswersTheInputMethod)
{
    QML::TextSelectionFocusItem item;
    QSignalSpy changes(&item, &QML::TextSelectionFocusItem::selectedTextChanged);
    item.setSelectedText(QStringLiteral("hello"));
    item.setSelectedText(QStringLiteral("hello"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(item.inputMethodQuery(Qt::ImCurrentSelection).toString(), QStringLiteral("hello"));
    // Only the selection query is answered with the text; a different query must not return it.
    EXPECT_NE(item.inputMethodQuery(Qt::ImEnabled).toString(), QStringLiteral("hello"));
}

TEST(SmallQmlItems, PressAreaReportsOnlyPressesOutsideItsItem)
{
    // The root is declared first so that it is destroyed last. Its children on the stack then
    // detach themselves before the root could delete them.
    QQuickItem root;
    root.setSize(QSizeF(200, 200));
    QQuickItem popup(&root);
    popup.setPosition(QPointF(50, 50));
    popup.setSize(QSizeF(50, 50));
    // The area fills the root from its origin, so both share coordinates. The popup spans 50 to
    // 100 on both axes: (60, 60) is inside it and (10, 10) outside.
    QML::OutsideItemPressArea area(&root);
    area.setSize(QSizeF(200, 200));
    QSignalSpy itemChanges(&area, &QML::OutsideItemPressArea::itemChanged);
    area.setItem(&popup);
    area.setItem(&popup);
    EXPECT_EQ(itemChanges.count(), 1);
    QSignalSpy outside(&area, &QML::OutsideItemPressArea::pressOutsideItem);
    // The event goes straight to the area, with no window needed. A QMouseEvent starts out
    // accepted, so false means that the area explicitly ignored it.
    const auto press = [&area](QPointF at) {
        QMouseEvent event(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&area, &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(press(QPointF(60, 60))) << "a press is never consumed";
    EXPECT_EQ(outside.count(), 0);
    EXPECT_FALSE(press(QPointF(10, 10)));
    ASSERT_EQ(outside.count(), 1);
    EXPECT_EQ(outside.at(0).at(0).toPoint(), QPoint(10, 10));
    // The high z places the area above siblings with a lower one, so it sees a press first.
    // Because it ignores the press, the items below can still receive it.
    EXPECT_DOUBLE_EQ(area.z(), 10001);
}

} // namespace
