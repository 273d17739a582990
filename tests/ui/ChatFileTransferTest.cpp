// File transfers in a one-to-one chat over the real session objects and the shipped chat view: a
// file sent with Send File shows its row from starting to sent, and a file the peer offers shows
// its size with Accept | Decline; Decline cancels it, Accept stores it in the download folder.
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Data/FTAdapter.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionScript.h"
#include "outside/ulm/Utils/Path.h"
#include "tests/support/TempDir.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Session = Ulm::Controllers::CommunicationSession;

// The limit for each wait, not a delay: qWaitFor returns as soon as its condition holds, so a
// passing run ends early and a slow machine still gets a full minute per step.
constexpr int kWaitMs = 60000;

// The shown items of that name, in the order of the list's rows (top to bottom).
QList<QQuickItem*> shown(QQuickItem* root, const QString& name)
{
    // The walk is breadth first over childItems, the visual tree, so rows that a list creates at
    // run time are found as well. isVisible is the effective state: an item inside a hidden parent
    // does not count, even when its own flag is on.
    QList<QQuickItem*> found;
    QList<QQuickItem*> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        if (item->objectName() == name && item->isVisible())
            found << item;
        pending << item->childItems();
    }
    // An item's own y is relative to its parent, so rows of different delegates compare only after
    // mapping to the root.
    std::sort(found.begin(), found.end(), [root](QQuickItem* a, QQuickItem* b) {
        return a->mapToItem(root, QPointF()).y() < b->mapToItem(root, QPointF()).y();
    });
    return found;
}

QStringList texts(QQuickItem* root, const QString& name)
{
    // The text is read by property name, so any kind of item works; one without a text property
    // adds an empty string and does not drop out of the list.
    QStringList result;
    for (QQuickItem* item : shown(root, name))
        result << item->property("text").toString();
    return result;
}

void click(QQuickView& view, QQuickItem* item)
{
    // The event goes to the window at the item's centre, in scene coordinates, and the view finds
    // the receiver. An item that lies outside the window or under another one would not get the
    // click.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

struct ChatWindow {
    ChatWindow()
    {
        // The manager comes first because the window manager, the factory, the session and the
        // session's UI data are all built from its raw pointer.
        manager = std::make_unique<Ulm::Sessions::SessionManagerBase>(nullptr);
        // The settings file is moved into the temporary folder before a chat starts, which keeps
        // the user's own settings out of the test.
        manager->getUserLocalDataDb()->setFile(QDir(QString::fromStdString(dir.str())).filePath("user_setting.ini"));
        windows = std::make_unique<Utils::CommunicationsWindowManager>(manager.get());
        factory = std::make_unique<Providers::Factory>(manager.get(), manager->contactsManager(), windows.get(),
                                                       manager->ftController());
        core = Ulm::Sessions::SessionScript::startChat(manager.get(), QStringLiteral("Bo Park"), false);
        // Without a session the chat stays null, and each test asserts w.chat before it goes on.
        chat = core ? core->chatObject() : nullptr;
        if (chat)
            chat->setTransferStepMs(20);
        // The session shows its chat.
        if (core)
            core->setChatActive(true);
        uiData = std::make_unique<Utils::CommunicationSessionUiData>(core, factory.get(), manager.get(), nullptr);
        uiData->reloadChatMessages();
        view = std::make_unique<QQuickView>();
        // Connected before setSource, so errors raised while the QML loads are collected too.
        QObject::connect(view->engine(), &QQmlEngine::warnings, [this](const QList<QQmlError>& errors) {
            // The view runs without the program's image providers: only script faults count.
            for (const QQmlError& error : errors)
                if (error.description().contains("Error") || error.description().contains("is not a function"))
                    warnings << error.toString();
        });
        // The QML reads this name while it loads, so it must be set before setSource.
        view->rootContext()->setContextProperty(QStringLiteral("commsSessionUiData"), uiData.get());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(560, 700);
        view->setSource(QUrl(QStringLiteral("qrc:/windows/CommunicationsWindow/KorvelCommunicationUi.qml")));
        view->show();
    }
    ~ChatWindow()
    {
        // The view goes first, while the UI data its bindings read is still there, and the manager
        // goes last because the others hold its pointer. Doing this in the body also keeps the
        // warnings list alive while the view closes, since the lambda above appends to it.
        view.reset();
        uiData.reset();
        factory.reset();
        windows.reset();
        manager.reset();
    }
    // When the QML failed to load, the status check answers at once and the wait for the window is
    // skipped.
    bool ready() { return view->status() == QQuickView::Ready && QTest::qWaitForWindowExposed(view.get(), kWaitMs); }
    QQuickItem* root() const { return view->rootObject(); }

    // Declared first and so destroyed last, after the objects that may still write into the
    // folder.
    TestSupport::TempDir dir{"tessel-chat-ft"};
    std::unique_ptr<Ulm::Sessions::SessionManagerBase> manager;
    std::unique_ptr<Utils::CommunicationsWindowManager> windows;
    std::unique_ptr<Providers::Factory> factory;
    Session* core = nullptr;
    Ulm::Controllers::ChatInterface* chat = nullptr;
    std::unique_ptr<Utils::CommunicationSessionUiData> uiData;
    std::unique_ptr<QQuickView> view;
    QStringList warnings;
};

TEST(ChatFileTransfer, ASentFileShowsItsRowUntilItIsSent)
{
    ChatWindow w;
    ASSERT_TRUE(w.chat);
    ASSERT_TRUE(w.ready()) << w.view->errors().value(0).toString().toStdString();
    const QString path = QDir(QString::fromStdString(w.dir.str())).filePath(QStringLiteral("budget.xlsx"));
    // The file is written and closed before it is sent, so its full 4096 bytes are on disk when
    // the transfer reads it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();

    // The file chosen after Send File.
    w.uiData->transferFiles({QUrl::fromLocalFile(path)});
    // The URL has to reach the chat as the plain local path.
    EXPECT_TRUE(w.chat->calls().contains("sendFile " + path));
    // Comparing whole lists also proves that there is exactly one row, not merely one with this
    // name.
    EXPECT_TRUE(QTest::qWaitFor([&] { return texts(w.root(), "transferFileName") == QStringList{"budget.xlsx"}; },
                                kWaitMs))
        << texts(w.root(), "transferFileName").join('|').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return texts(w.root(), "transferStatus") == QStringList{"File sent"}; }, kWaitMs))
        << texts(w.root(), "transferStatus").join('|').toStdString();
    EXPECT_TRUE(shown(w.root(), "transferAccept").isEmpty()) << "a sent file is not offered to the user";
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

TEST(ChatFileTransfer, AnOfferedFileIsDeclinedOrAcceptedIntoTheDownloadFolder)
{
    ChatWindow w;
    ASSERT_TRUE(w.chat);
    ASSERT_TRUE(w.ready()) << w.view->errors().value(0).toString().toStdString();
    const QString downloads = Ulm::Utils::Path::writableDownloadsPath();
    // Creates the download folder itself when it is missing; otherwise the open below would fail.
    QDir(downloads).mkpath(QStringLiteral("."));
    // A file of that name is there already: it is kept.
    QFile existing(QDir(downloads).filePath(QStringLiteral("plan.pdf")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    existing.close();

    Ulm::Sessions::SessionScript::receiveFile(w.core, QStringLiteral("plan.pdf"));
    // An assertion and not an expectation, because first() below needs a list with an item in it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(w.root(), "transferDecline").size() == 1; }, kWaitMs));
    // Only the start is compared; the formatted size that follows is left open.
    EXPECT_TRUE(texts(w.root(), "transferStatus").value(0).startsWith("File Size "))
        << texts(w.root(), "transferStatus").join('|').toStdString();
    EXPECT_EQ(shown(w.root(), "transferAccept").size(), 1);
    click(*w.view, shown(w.root(), "transferDecline").first());
    EXPECT_TRUE(QTest::qWaitFor([&] { return texts(w.root(), "transferStatus") == QStringList{"Transfer cancelled"}; },
                                kWaitMs))
        << texts(w.root(), "transferStatus").join('|').toStdString();
    EXPECT_TRUE(shown(w.root(), "transferAccept").isEmpty());

    // The second offer is accepted: it arrives beside the file of the same name.
    Ulm::Sessions::SessionScript::receiveFile(w.core, QStringLiteral("plan.pdf"));
    // The declined row shows no Accept any more, so the single button found here belongs to the
    // second offer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(w.root(), "transferAccept").size() == 1; }, kWaitMs));
    click(*w.view, shown(w.root(), "transferAccept").first());
    // Received, the row offers the file and its folder in place of the status line.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(w.root(), "transferViewFile").size() == 1; }, kWaitMs));
    EXPECT_EQ(shown(w.root(), "transferShowInFolder").size(), 1);
    // Two rows exist now, but the list holds one text: the declined row's. The received row has no
    // visible status line.
    EXPECT_EQ(texts(w.root(), "transferStatus"), QStringList{"Transfer cancelled"});
    EXPECT_TRUE(shown(w.root(), "transferAccept").isEmpty());
    QFile kept(existing.fileName());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("mine"));
    EXPECT_TRUE(QFile::exists(QDir(downloads).filePath(QStringLiteral("plan (1).pdf"))));
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

} // namespace
