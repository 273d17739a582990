// Spell checking of the chat input with the real United States English dictionary: the checker and
// its dictionary in the data folder, suggestions, the underlined words of a draft beside Debian's
// hunspell tool, and auto-capitalisation typed into a QML TextEdit.
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "tests/support/TempDir.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Utils/SpellChecker/SpellChecker.h"
#include "ui/pc/Utils/SpellChecker/SpellCheckerHighlighter.h"
#include "ui/pc/Utils/StringUtils.h"

#include <hunspell/hunspell.hxx>

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QScreen>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using Utils::SpellChecker;
using Utils::SpellCheckerHighlighter;

const char kSystemAffix[] = "/usr/share/hunspell/en_US.aff";
const char kSystemDictionary[] = "/usr/share/hunspell/en_US.dic";

QString folderOf(const TestSupport::TempDir& dir)
{
    return QString::fromStdString(dir.str());
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The application's language (setting 54) for the length of a test.
class LanguageScope {
public:
    explicit LanguageScope(const QString& language)
        : m_Before(settings().value(Ulm::Setting::ApplicationKey(54)))
    {
        settings().setValue(Ulm::Setting::ApplicationKey(54), language);
    }
    ~LanguageScope() { settings().setValue(Ulm::Setting::ApplicationKey(54), m_Before); }

private:
    static Ulm::Setting::Settings settings() { return Ulm::Setting::Settings(1, nullptr); }
    QVariant m_Before;
};

// A signed-in user's settings in a folder of their own, with spell checking (41) and
// auto-capitalisation (42) as a test sets them.
struct UserSettings {
    UserSettings()
        : dir("tessel-spelling")
        , session(new Ulm::Sessions::SessionManagerBase(nullptr))
    {
        session->getUserLocalDataDb()->setFile(QDir(folderOf(dir)).filePath("user.ini"));
    }
    Ulm::Data::UserLocalDataDb* data() { return session->getUserLocalDataDb(); }
    void set(int key, bool on)
    {
        Ulm::Utils::SettingsValueBool(Ulm::Setting::UserKey(key), false, data()).setValue(on);
    }

    TestSupport::TempDir dir;
    std::unique_ptr<Ulm::Sessions::SessionManagerBase> session;
};

// The words the highlighter has underlined, in document order.
QStringList underlinedWords(QTextDocument& document)
{
    QStringList words;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.format.fontUnderline())
                words << block.text().mid(range.start, range.length);
        }
    }
    return words;
}

// Debian's hunspell tool: the misspelt words of the text, one per occurrence, in order.
QStringList hunspellList(const QString& text)
{
    QProcess tool;
    tool.start(QStringLiteral("hunspell"), {"-l", "-i", "utf-8", "-d", "/usr/share/hunspell/en_US"});
    if (!tool.waitForStarted(10000))
        return {QStringLiteral("<hunspell did not start>")};
    tool.write(text.toUtf8());
    tool.closeWriteChannel();
    tool.waitForFinished(30000);
    return QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// ---- The checker and its dictionary.

TEST(SpellChecker, CopiesTheDictionaryIntoAFreshDataFolder)
{
    TestSupport::TempDir dir("tessel-dictionary");
    const QString folder = folderOf(dir) + "/data";
    SpellChecker checker(folder);
    ASSERT_NE(checker.hunspell(), nullptr);
    EXPECT_EQ(readAll(folder + "/en_US.aff"), readAll(":/spellchecker/en_US.aff"));
    EXPECT_EQ(readAll(folder + "/en_US.dic"), readAll(":/spellchecker/en_US.dic"));
    EXPECT_EQ(readAll(folder + "/en_US.dic"), readAll(kSystemDictionary)) << "Debian's dictionary is the one shipped";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{"en_US.aff", "en_US.dic"}))
        << "no temporary copy is left behind";
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup),
              QFile::Permissions()) << "a data folder made here is the user's own";
    EXPECT_TRUE(checker.isCorrect("receive"));
    EXPECT_FALSE(checker.isCorrect("recieve"));
}

TEST(SpellChecker, AnExistingDictionaryIsUsedAndNotOverwritten)
{
    TestSupport::TempDir dir("tessel-dictionary");
    const QString folder = folderOf(dir);
    const QByteArray own = "2\nzzyzx\nqwertyuiop\n";
    ASSERT_TRUE(writeFile(folder + "/en_US.dic", own));
    SpellChecker checker(folder);
    EXPECT_EQ(readAll(folder + "/en_US.dic"), own);
    EXPECT_EQ(readAll(folder + "/en_US.aff"), readAll(":/spellchecker/en_US.aff")) << "the missing file is copied";
    ASSERT_NE(checker.hunspell(), nullptr);
    EXPECT_TRUE(checker.isCorrect("zzyzx"));
    EXPECT_FALSE(checker.isCorrect("receive"));
}

TEST(SpellChecker, ABrokenDictionaryNeverCrashes)
{
    const QByteArray full = readAll(kSystemDictionary);
    ASSERT_GT(full.size(), 100000);
    struct Row {
        const char* what;
        QByteArray dictionary;
        bool engine;
    };
    const Row rows[] = {
        // Cut in the middle of a line: the words before the cut are known.
        {"truncated", full.left(full.size() / 2 + 3), true},
        {"empty", QByteArray(), false},
        {"no word count", "zzyzx\nreceive\n", false},
        {"binary", QByteArray(4096, '\xff'), false},
    };
    for (const Row& row : rows) {
        TestSupport::TempDir dir("tessel-dictionary");
        const QString folder = folderOf(dir);
        ASSERT_TRUE(writeFile(folder + "/en_US.dic", row.dictionary));
        UiTest::LogCapture log;
        SpellChecker checker(folder);
        EXPECT_EQ(checker.hunspell() != nullptr, row.engine) << row.what;
        EXPECT_EQ(readAll(folder + "/en_US.dic"), row.dictionary) << row.what;
        if (row.engine) {
            EXPECT_TRUE(checker.isCorrect("abandon")) << row.what;
            EXPECT_FALSE(checker.isCorrect("zebra")) << row.what << ": a word after the cut";
        } else {
            EXPECT_TRUE(log.containsStart(QtWarningMsg, "Spell checker: the dictionary in")) << row.what;
            EXPECT_TRUE(checker.isCorrect("recieve")) << row.what << ": without an engine nothing is checked";
            EXPECT_TRUE(checker.getSuggestions("recieve").isEmpty()) << row.what;
        }
    }

    // A dictionary that cannot be opened (a folder in its place) leaves checking off.
    TestSupport::TempDir dir("tessel-dictionary");
    ASSERT_TRUE(QDir(folderOf(dir)).mkdir("en_US.dic"));
    UiTest::LogCapture log;
    SpellChecker checker(folderOf(dir));
    EXPECT_EQ(checker.hunspell(), nullptr);
    EXPECT_TRUE(log.containsStart(QtWarningMsg, "Spell checker: the dictionary in"));
}

TEST(SpellChecker, SuggestionsAreCloseAndFew)
{
    SpellChecker& checker = SpellChecker::instance();
    ASSERT_NE(checker.hunspell(), nullptr);
    Hunspell reference(kSystemAffix, kSystemDictionary);
    struct Row {
        const char* word;
        int allowed;
    };
    // 7, 8 and 12 letters, and words that draw many close suggestions.
    const Row rows[] = {{"recieve", 2}, {"seperate", 2}, {"acomodation", 3}, {"enviromentel", 3},
                        {"tset", 2},    {"ther", 2},     {"buisness", 2}};
    bool sawThree = false;
    bool sawMoreThanFiveClose = false;
    for (const Row& row : rows) {
        const QString word = QString::fromLatin1(row.word);
        const QStringList got = checker.getSuggestions(word);
        // What the engine offers, filtered by distance, in its order, at most five.
        QStringList expected;
        int close = 0;
        for (const std::string& suggestion : reference.suggest(row.word)) {
            const QString text = QString::fromStdString(suggestion);
            const int distance = Utils::levenshteinDistance(word, text);
            if (distance > row.allowed)
                continue;
            ++close;
            if (expected.size() < 5)
                expected << text;
            sawThree = sawThree || distance == 3;
        }
        sawMoreThanFiveClose = sawMoreThanFiveClose || close > 5;
        EXPECT_EQ(got, expected) << row.word;
        EXPECT_FALSE(got.isEmpty()) << row.word;
    }
    EXPECT_TRUE(sawThree) << "a long word is offered a suggestion three edits away";
    EXPECT_TRUE(sawMoreThanFiveClose) << "one word has more than five close suggestions, cut to five";
    EXPECT_EQ(checker.getSuggestions("seperate").size(), checker.getSuggestions("seperate").toSet().size());

    // A correct word, and words no chat input should choke on.
    EXPECT_TRUE(checker.getSuggestions("receive").isEmpty());
    const QString longWord(300, QLatin1Char('a'));
    for (const QString& odd : {QString(), longWord, QStringLiteral("abc123"), QStringLiteral("don't"),
                               QStringLiteral("''''"), QStringLiteral("\U0001F600\U0001F600"),
                               QStringLiteral("na\u00efve")}) {
        const QStringList got = checker.getSuggestions(odd);
        EXPECT_LE(got.size(), 5) << odd.toStdString();
    }
    EXPECT_FALSE(checker.isCorrect(longWord));
    EXPECT_TRUE(checker.getSuggestions(longWord).isEmpty());
    EXPECT_TRUE(checker.isCorrect("don't"));
}

// ---- Underlining.

struct Highlighting : ::testing::Test {
    void SetUp() override
    {
        user.set(41, true);
        // A document reports its edits once it is laid out, as in a view.
        document.documentLayout();
        highlighter = std::make_unique<SpellCheckerHighlighter>(user.data(), nullptr);
    }
    // Attaching highlights the document's text once the event loop runs.
    void attach()
    {
        highlighter->attachDocument(&document);
        QCoreApplication::processEvents();
    }
    UserSettings user;
    QTextDocument document;
    std::unique_ptr<SpellCheckerHighlighter> highlighter;
};

TEST_F(Highlighting, UnderlinedWordsAreThoseHunspellRejects)
{
    LanguageScope english("en");
    // Three lines: the word at the cursor sits in the second one at a document position that is
    // also the offset of a misspelt word in the long third line.
    const QString first = QStringLiteral("Teh quick brown fox");
    const QString second = QStringLiteral("jumps ovr the lazzy dog");
    const int cursorWord = first.size() + 1 + second.indexOf("lazzy");
    QString third;
    while (third.size() < cursorWord)
        third += QStringLiteral("some ");
    third = third.left(cursorWord - 1) + QLatin1Char(' ');
    third += QStringLiteral("wrld and mispeled tekst here, we recieve absolutelie whitch somethw and what've been ");
    third += QStringLiteral("said at www or http and https i e then");
    ASSERT_EQ(third.indexOf("wrld"), cursorWord);
    const QString text = first + "\n" + second + "\n" + third;
    document.setPlainText(text);
    attach();

    QTextCursor cursor(&document);
    cursor.setPosition(cursorWord + 2);
    highlighter->setIgnoreHighlightInterval(cursor);
    EXPECT_EQ(highlighter->ignoreStart(), cursorWord);
    EXPECT_EQ(highlighter->ignoreEnd(), cursorWord + 5);

    QStringList expected = hunspellList(text);
    ASSERT_TRUE(expected.contains("wrld")) << expected.join(' ').toStdString();
    for (const char* exception : {"what've", "www", "http", "https", "lazzy"})
        expected.removeOne(QString::fromLatin1(exception));
    EXPECT_EQ(underlinedWords(document), expected);
    // The misspellings ending like an abbreviation ("absolutelie", "whitch", "somethw") are among them.
    EXPECT_TRUE(underlinedWords(document).contains("somethw"));

    // The cursor leaves the word: it is checked; a position inside it keeps it alone.
    highlighter->clearIgnoreHighlightInterval(cursorWord + 5);
    EXPECT_FALSE(underlinedWords(document).contains("lazzy"));
    highlighter->clearIgnoreHighlightInterval(0);
    EXPECT_TRUE(underlinedWords(document).contains("lazzy"));
    EXPECT_EQ(highlighter->ignoreStart(), -1);

    // From one line's word straight to another's: the first is checked again, the second left
    // alone, and a line put in front shifts nothing out of place.
    cursor.setPosition(cursorWord + 2);
    highlighter->setIgnoreHighlightInterval(cursor);
    const int wrld = text.indexOf("wrld");
    cursor.setPosition(wrld + 4);
    highlighter->setIgnoreHighlightInterval(cursor);
    EXPECT_TRUE(underlinedWords(document).contains("lazzy"));
    EXPECT_FALSE(underlinedWords(document).contains("wrld"));
    QTextCursor(&document).insertText("zorp\n");
    cursor.setPosition(wrld + 5 + 4);
    highlighter->setIgnoreHighlightInterval(cursor);
    EXPECT_FALSE(underlinedWords(document).contains("wrld"));
    EXPECT_TRUE(underlinedWords(document).contains("zorp"));
    highlighter->clearIgnoreHighlightInterval(0);
    EXPECT_EQ(underlinedWords(document).count("wrld"), 1);
}

TEST_F(Highlighting, OtherLanguagesCheckTheEnglishExceptionsAndSwitchingOffClears)
{
    LanguageScope german("de");
    document.setPlainText("see www http https what've and wrld");
    attach();
    EXPECT_EQ(underlinedWords(document), (QStringList{"www", "http", "https", "what've", "wrld"}));

    // Off: every underline goes at once; on again: back.
    user.set(41, false);
    EXPECT_TRUE(underlinedWords(document).isEmpty());
    user.set(41, true);
    EXPECT_EQ(underlinedWords(document).size(), 5);

    // "What've" is lower-cased for the English list.
    LanguageScope english("en");
    highlighter->clearWordsCount();
    document.setPlainText("What've wrld");
    EXPECT_EQ(underlinedWords(document), QStringList{"wrld"});
}

TEST_F(Highlighting, ContextMenuWordAndSuggestions)
{
    document.setPlainText("say hello\nto recieve");
    attach();
    const QVariantMap hello = highlighter->closestWord(6);
    EXPECT_EQ(hello.value(highlighter->wordName()).toString(), "hello");
    EXPECT_EQ(hello.value(highlighter->beginName()).toInt(), 4);
    EXPECT_EQ(hello.value(highlighter->endName()).toInt(), 9);
    EXPECT_EQ(highlighter->closestWord(3), QVariantMap()) << "on a space";
    EXPECT_EQ(highlighter->closestWord(-4), QVariantMap());
    EXPECT_EQ(highlighter->closestWord(4000), QVariantMap());
    EXPECT_EQ(highlighter->closestWord(14).value("word").toString(), "recieve") << "in the second line";

    EXPECT_TRUE(highlighter->checkAndSuggest("hello").isEmpty());
    EXPECT_TRUE(highlighter->checkAndSuggest("recieve").contains("receive"));
    user.set(41, false);
    EXPECT_TRUE(highlighter->checkAndSuggest("recieve").isEmpty()) << "spell checking off";
}

// ---- Auto-capitalisation, typed into the QML text field.

struct Typing : ::testing::Test {
    void SetUp() override
    {
        user.set(42, true);
        component.setData("import QtQuick 2.15\nTextEdit { width: 400; height: 100 }", QUrl());
        edit.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(edit) << component.errorString().toStdString();
        edit->setParentItem(window.contentItem());
        window.resize(420, 120);
        window.show();
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        edit->forceActiveFocus();
        highlighter = std::make_unique<SpellCheckerHighlighter>(user.data(), nullptr);
        highlighter->setDocument(edit->property("textDocument").value<QQuickTextDocument*>());
    }
    void TearDown() override
    {
        highlighter.reset();
        edit.reset();
    }
    QString type(const QString& keys)
    {
        for (const QChar c : keys)
            QTest::keyClick(&window, c.toLatin1());
        return edit->property("text").toString();
    }

    UserSettings user;
    QQmlEngine engine;
    QQmlComponent component{&engine};
    QQuickWindow window;
    std::unique_ptr<QQuickItem> edit;
    std::unique_ptr<SpellCheckerHighlighter> highlighter;
};

TEST_F(Typing, SentenceStartsAndThePronounAreCapitalised)
{
    struct Row {
        const char* language;
        const char* typed;
        const char* shown;
    };
    const Row rows[] = {
        {"en", "hello. world ", "Hello. World "},
        {"en", "so i ", "So I "},
        {"de", "so i ", "So i "},
        {"en", "i.", "i."},
        {"en", "see e.g. this ", "See e.g. this "},
        {"en", "end. 3 apples ", "End. 3 apples "},
        {"en", "abc1", "Abc1"},
        {"en", "what? yes! ok", "What? Yes! ok"},
        {"en", "it's here ", "It's here "},
    };
    for (const Row& row : rows) {
        LanguageScope language(row.language);
        edit->setProperty("text", QString());
        highlighter->clearWordsCount();
        EXPECT_EQ(type(row.typed), QString(row.shown)) << row.language << " " << row.typed;
    }
    // Switched off: nothing changes.
    LanguageScope english("en");
    user.set(42, false);
    edit->setProperty("text", QString());
    EXPECT_EQ(type("hello. world "), "hello. world ");
}

TEST_F(Typing, AfterDeletingWordsTheNextFinishedWordIsLeftAlone)
{
    LanguageScope english("en");
    EXPECT_EQ(type("red. two. three "), "Red. Two. Three ");
    // Delete the last two words with their spaces: "Red. "
    for (int i = 0; i < 11; ++i)
        QTest::keyClick(&window, Qt::Key_Backspace);
    ASSERT_EQ(edit->property("text").toString(), "Red. ");
    // The count stands one above: the first word finished now is not capitalised, the next is
    // considered again.
    EXPECT_EQ(type("four two. six "), "Red. four two. Six ");

    // A text that ends in "e." or "i." may be the start of "e.g." or "i.e.": neither the word
    // before the full stop nor the next one is capitalised.
    edit->setProperty("text", QString());
    highlighter->clearWordsCount();
    EXPECT_EQ(type("one. two "), "one. two ");
}

// What the user sees: the misspelt word has a line under it, the correct one none.
TEST_F(Typing, TheUnderlineIsDrawnInTheTextField)
{
    user.set(41, true);
    type("the recieve the ");
    QImage picture;
    auto grab = [&] {
        picture = window.grabWindow();
        if (picture.isNull())
            picture = window.screen()->grabWindow(window.winId()).toImage();
        return !picture.isNull();
    };
    const QFontMetrics metrics(edit->property("font").value<QFont>());
    // The longest unbroken line of ink in the rows around the word's baseline, as a share of the
    // word's width: a line under the word spans it, letters alone leave gaps.
    auto underlinedShare = [&](int from, int to) {
        QRectF first;
        QRectF last;
        QMetaObject::invokeMethod(edit.get(), "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, from));
        QMetaObject::invokeMethod(edit.get(), "positionToRectangle", Q_RETURN_ARG(QRectF, last), Q_ARG(int, to));
        const QPointF origin = edit->mapToScene(QPointF(0, 0));
        const int baseline = int(origin.y() + first.top()) + metrics.ascent();
        const int left = int(origin.x() + first.left()) + 1;
        const int right = int(origin.x() + last.left()) - 1;
        int longest = 0;
        for (int y = baseline - 2; y <= baseline + 3; ++y) {
            int run = 0;
            for (int x = left; x < right; ++x) {
                run = qGray(picture.pixel(x, y)) < 160 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return right > left ? double(longest) / (right - left) : 0.0;
    };
    // The next frame shows the text as typed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return grab() && underlinedShare(4, 11) > 0.7; }, 5000))
        << "recieve: " << underlinedShare(4, 11);
    EXPECT_LT(underlinedShare(0, 3), 0.5) << "the";
}

} // namespace
