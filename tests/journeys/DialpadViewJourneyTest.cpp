// The main window's dial pad view: Ctrl+Shift+D shows it; its buttons are the call actions the core
// offers under the dial pad, in their order, and a button calls the number keyed in.
#include "tests/journeys/Journey.h"

#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QAbstractItemModel>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace {

using Journey::Program;

TEST(DialpadViewJourney, TheButtonsAreTheCoresCallActionsAndTheDefaultOneCallsTheKeyedNumber)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    p.press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(p.waitFor([&] { return p.view() == QLatin1String("dialpadView"); })) << p.view().toStdString();
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("dialpadField")); }));

    // One button per row of the window's dial-pad buttons model, in the model's order.
    auto* model = p.mainWindow()->property("dialpadButtonsModel").value<QAbstractItemModel*>();
    ASSERT_NE(model, nullptr);
    ASSERT_GE(model->rowCount(), 1);
    QStringList expected;
    const QHash<int, QString> names{{4, "Call"}, {5, "Video Call"}, {6, "Call from Other Device"}};
    int defaultId = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        auto* action = qobject_cast<Ulm::Actions::Action*>(model->index(row, 0).data(345).value<QObject*>());
        ASSERT_NE(action, nullptr);
        const int id = action->getId();
        expected << names.value(id);
        if (model->index(row, 0).data(346).toBool())
            defaultId = id;
    }
    EXPECT_EQ(defaultId, 4);
    QStringList shown;
    QList<QQuickItem*> buttons;
    for (int id : {4, 5, 6})
        if (QQuickItem* button = p.item(QStringLiteral("dialpadButton%1").arg(id)))
            buttons << button;
    std::sort(buttons.begin(), buttons.end(),
              [](QQuickItem* a, QQuickItem* b) {
                  const QPointF pa = a->mapToScene(QPointF()), pb = b->mapToScene(QPointF());
                  return pa.y() < pb.y() || (pa.y() == pb.y() && pa.x() < pb.x());
              });
    for (QQuickItem* button : buttons)
        shown << button->property("text").toString();
    EXPECT_EQ(shown, expected);

    // Keyed in on the pad, the number is called by the default button.
    ASSERT_TRUE(p.click(QStringLiteral("dialpadField")));
    for (const char* key : {"keypadKey2", "keypadKey1", "keypadKey4"})
        ASSERT_TRUE(p.click(QString::fromLatin1(key)));
    p.type(QStringLiteral("5550102"));
    EXPECT_EQ(p.text(QStringLiteral("dialpadField")), QStringLiteral("2145550102"));
    QQuickItem* call = p.item(QStringLiteral("dialpadButton4"));
    ASSERT_NE(call, nullptr);
    ASSERT_TRUE(p.waitFor([&] { return call->isEnabled(); }));
    ASSERT_TRUE(p.click(call));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("cancelOutgoing")); }));
    EXPECT_TRUE(p.text(QStringLiteral("dialpadField")).isEmpty());
    ASSERT_TRUE(p.click(QStringLiteral("cancelOutgoing")));
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("callModalIncomingPanel")); }));
}

// The window hands the dial pad a number to show.
TEST(DialpadViewJourney, ANumberHandedToTheDialPadShowsInIt)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(QMetaObject::invokeMethod(p.mainWindow(), "showDialpadWithText", Q_ARG(QString, "2145550199")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("dialpadField")); }));
    EXPECT_TRUE(p.waitFor([&] { return p.text(QStringLiteral("dialpadField")) == QLatin1String("2145550199"); }));
    EXPECT_TRUE(p.mainWindow()->property("dialpadButtonsModel").value<QAbstractItemModel*>()->rowCount() >= 1);
}

} // namespace
