/*
 * Checks how a language change reaches subscribers and callbacks, how a functor's life follows its
 * parent, and how a property notifier turns a change into a computed value. Installing or removing
 * a translator starts a language change, and the subscribers write into one journal, so that order
 * and count can be compared together. The language tests share one helper instance, which is
 * deleted after each of them; the functor and notifier tests work on objects of their own.
 */
#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinting.h"
#include "ui/pc/Utils/Functor.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"
#include "ui/pc/Utils/PropertyNotifier11.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Utils::LanguageChangeHelper;

// Records the language-change events it receives into a shared journal.
class Subscriber : public QObject
{
public:
    Subscriber(QString name, QStringList* journal) : m_Name(std::move(name)), m_Journal(journal) {}

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            m_Journal->append(m_Name);
        return QObject::event(event);
    }

private:
    QString m_Name;
    // Not owned: the journal has to outlive the subscriber.
    QStringList* m_Journal;
};

// A translator that counts as loaded, so installing it announces a language change.
class NonEmptyTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
};

// Events are processed after each step, so nothing queued by either change is left over for the
// caller's next check.
void changeLanguage()
{
    NonEmptyTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QCoreApplication::processEvents();
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::processEvents();
}

class LanguageChangeHelperTest : public ::testing::Test
{
protected:
    // Drops the subscriptions and connections of the finished test, whose local objects are
    // already gone, so the next test starts with a fresh instance.
    void TearDown() override { delete LanguageChangeHelper::Instance(); }
};

TEST_F(LanguageChangeHelperTest, SubscribersHearEachChangeOnceInOrderBeforeTheSignal)
{
    QStringList journal;
    Subscriber first("first", &journal);
    Subscriber second("second", &journal);
    LanguageChangeHelper::Subscribe(&first);
    LanguageChangeHelper::Subscribe(&second);
    // Subscribing again neither adds a second call nor moves the subscriber to the end: the
    // journal stays first, second, signal.
    LanguageChangeHelper::Subscribe(&first);
    QObject::connect(LanguageChangeHelper::Instance(), &LanguageChangeHelper::languageChanged,
                     [&journal] { journal.append("signal"); });

    NonEmptyTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QCoreApplication::processEvents();
    // Compared before the translator is removed, since the removal is a change of its own and
    // would add to the journal.
    EXPECT_EQ(journal, QStringList({"first", "second", "signal"}));
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::processEvents();
}

TEST_F(LanguageChangeHelperTest, DestroyedSubscriberIsNotCalled)
{
    QStringList journal;
    auto gone = std::make_unique<Subscriber>("gone", &journal);
    Subscriber stays("stays", &journal);
    LanguageChangeHelper::Subscribe(gone.get());
    LanguageChangeHelper::Subscribe(&stays);
    gone.reset();
    changeLanguage();
    EXPECT_EQ(journal, QStringList({"stays", "stays"}));
}

TEST_F(LanguageChangeHelperTest, ConnectAndExecRunsNowAndOnChangesWhileTheContextLives)
{
    int runs = 0;
    UiTest::LogCapture log;
    // Without a context the function is refused outright: not even the immediate run happens.
    LanguageChangeHelper::connectAndExec([&runs] { ++runs; }, nullptr);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "context && function failed. Returning from failed assertion "));

    auto context = std::make_unique<QObject>();
    LanguageChangeHelper::connectAndExec([&runs] { ++runs; }, context.get());
    EXPECT_EQ(runs, 1);
    changeLanguage(); // install and remove: two changes
    // One immediate run and two changes make 3; after the context is gone, two more changes leave
    // it at 3.
    EXPECT_EQ(runs, 3);
    context.reset();
    changeLanguage();
    EXPECT_EQ(runs, 3);
}

TEST(FunctorTest, RunsUntilItsParentGoes)
{
    int runs = 0;
    QObject sender;
    auto parent = std::make_unique<QObject>();
    auto* functor = new Utils::Functor([&runs] { ++runs; }, parent.get());
    QObject::connect(&sender, &QObject::objectNameChanged, functor, &Utils::Functor::exec);
    sender.setObjectName("a");
    EXPECT_EQ(runs, 1);
    // The parent deletes the functor as its child, which also ends the connection; the pointer
    // must not be used from here on.
    parent.reset();
    sender.setObjectName("b");
    EXPECT_EQ(runs, 1);
}

TEST(FunctorTest, EmptyFunctionIsLoggedNotRun)
{
    UiTest::LogCapture log;
    Utils::Functor functor(std::function<void()>(), nullptr);
    functor.exec();
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "m_Function failed. Returning from failed assertion "));
}

// A session-like object with an integer "mode".
class ModeHolder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY modeChanged)

public:
    int mode() const { return m_Mode; }
    void setMode(int mode)
    {
        // Stored before the signal, so a receiver that reads the mode while handling it gets the
        // new value.
        m_Mode = mode;
        emit modeChanged();
    }

signals:
    void modeChanged();

private:
    int m_Mode = 0;
};

TEST(PropertyNotifier11Test, ComputedValueReachesReceiversOfTheChange)
{
    ModeHolder holder;
    Utils::PropertyNotifier11 notifier(&holder, "mode", QMetaType::Int);
    EXPECT_FALSE(notifier.getAsBool()); // no getter: the core's reading of mode 0
    holder.setMode(3);
    EXPECT_TRUE(notifier.getAsBool());

    // The getter replaces the plain reading of the property: mode 3 was true before and is now
    // false, as 3 is not 2.
    notifier.setBoolGetter([&holder] { return holder.mode() == 2; });
    EXPECT_FALSE(notifier.getAsBool());
    // Made after the change to 3, so the count covers only the change to 2.
    QSignalSpy changed(&notifier, qOverload<bool>(&Ulm::Utils::PropertyNotifier::changed));
    holder.setMode(2);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.at(0).at(0).toBool());

    notifier.setObjectGetter([&holder]() -> QObject* { return &holder; });
    EXPECT_EQ(notifier.getAsObject(), &holder);
}

} // namespace

#include "LanguageChangeHelperTest.moc"
