#include "ui/pc/Utils/SpellChecker/SpellCheckerHighlighter.h"

#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "ui/pc/Application.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/SharedKeys.h"
#include "ui/pc/Utils/SpellChecker/SpellChecker.h"

#include <QCoreApplication>
#include <QQuickTextDocument>
#include <QRegExp>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>

namespace Utils {

namespace {

constexpr int kUserSpellChecking = 41;
constexpr int kUserAutoCapitalization = 42;
constexpr int kApplicationLanguage = 54;
// Block states: whether the block's last highlight left out the word at the cursor.
constexpr int kNoWordLeftOut = 0;
constexpr int kWordLeftOut = 1;

const QString& wordNameText()
{
    static const QString text = QStringLiteral("word");
    return text;
}
const QString& beginNameText()
{
    static const QString text = QStringLiteral("begin");
    return text;
}
const QString& endNameText()
{
    static const QString text = QStringLiteral("end");
    return text;
}

// Abbreviations and addresses after which a full stop ends no sentence.
const QStringList& exceptionAlternatives()
{
    static const QStringList alternatives = {QStringLiteral("i.e."), QStringLiteral("i. e. "), QStringLiteral("e.g."),
                                             QStringLiteral("e. g. "), QStringLiteral("www."), QStringLiteral("http:"),
                                             QStringLiteral("https:")};
    return alternatives;
}

const QRegularExpression& exceptionExpression()
{
    static const QRegularExpression expression = [] {
        QString joined = exceptionAlternatives().join(QStringLiteral(")|("));
        joined.replace(QLatin1Char('.'), QStringLiteral("\\."));
        return QRegularExpression(QStringLiteral("((%1))$").arg(joined));
    }();
    return expression;
}

const QRegularExpression& wordExpression()
{
    static const QRegularExpression expression(QStringLiteral("([a-zA-Z']+)"));
    return expression;
}
const QRegularExpression& lastWordExpression()
{
    static const QRegularExpression expression(QStringLiteral("([a-zA-Z0-9']+)"));
    return expression;
}
const QRegularExpression& wordEndExpression()
{
    static const QRegularExpression expression(QStringLiteral("([^a-zA-Z0-9']+)"));
    return expression;
}

bool isWordChar(QChar c)
{
    return c.isLetter() || c == QLatin1Char('\'');
}

QString language()
{
    const Ulm::Setting::Settings settings(Ulm::Setting::SettingKey::Application, nullptr);
    return settings.value(Ulm::Setting::ApplicationKey(kApplicationLanguage), QVariant(), false, false).toString();
}

bool isEnglish(const QString& language)
{
    return language == QLatin1String("en");
}

// Whether the text ends in one of the exceptions, or in the beginning of one (English only).
bool isExceptionText(const QString& text, const QString& language)
{
    if (!isEnglish(language))
        return false;
    const QRegularExpressionMatch match =
        exceptionExpression().match(text, 0, QRegularExpression::PartialPreferCompleteMatch);
    return match.hasMatch() || match.hasPartialMatch();
}

// Whether a word is the beginning of an exception as a whole ("www", "http", "i", "e"): such a
// word is part of an abbreviation or address being typed, not a misspelling (English only).
bool isExceptionWord(const QString& word, const QString& language)
{
    if (!isEnglish(language) || word.isEmpty())
        return false;
    for (const QString& alternative : exceptionAlternatives())
        if (alternative.startsWith(word))
            return true;
    return false;
}

Ulm::Data::UserLocalDataDb* userLocalData()
{
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    Ulm::Sessions::SessionManagerBase* session = application ? application->currentSession() : nullptr;
    return session ? session->getUserLocalDataDb() : nullptr;
}

} // namespace

SpellCheckerHighlighter::SpellCheckerHighlighter(QObject* parent)
    : SpellCheckerHighlighter(userLocalData(), parent)
{
}

SpellCheckerHighlighter::SpellCheckerHighlighter(Ulm::Data::UserLocalDataDb* data, QObject* parent)
    : QSyntaxHighlighter(parent)
    , m_SpellCheckerEnabled(nullptr)
    , m_AutoCapitalizationEnabled(nullptr)
{
    m_SpellCheckerEnabled =
        new Ulm::Utils::SettingsValueBool(Ulm::Setting::UserKey(kUserSpellChecking), false, data, this);
    m_AutoCapitalizationEnabled =
        new Ulm::Utils::SettingsValueBool(Ulm::Setting::UserKey(kUserAutoCapitalization), false, data, this);
    ULM_CONNECT(m_SpellCheckerEnabled, &Ulm::Utils::SettingsValueBool::valueChanged, this,
                &SpellCheckerHighlighter::onSpellCheckerEnabledChanged);
    ULM_CONNECT(m_AutoCapitalizationEnabled, &Ulm::Utils::SettingsValueBool::valueChanged, this,
                [this] { m_WordsCount = invalidWordCount; });
}

SpellCheckerHighlighter::~SpellCheckerHighlighter()
{
    // The base class detaches from the document, which reports the change: no slot of this
    // class may hear it any more.
    if (QTextDocument* textDocument = document())
        disconnect(textDocument, nullptr, this, nullptr);
}

QString SpellCheckerHighlighter::wordName() const
{
    return wordNameText();
}
QString SpellCheckerHighlighter::beginName() const
{
    return beginNameText();
}
QString SpellCheckerHighlighter::endName() const
{
    return endNameText();
}

void SpellCheckerHighlighter::onSpellCheckerEnabledChanged(bool)
{
    rehighlight();
}

void SpellCheckerHighlighter::setDocument(QQuickTextDocument* doc)
{
    attachDocument(doc ? doc->textDocument() : nullptr);
}

void SpellCheckerHighlighter::attachDocument(QTextDocument* newDocument)
{
    QTextDocument* old = document();
    if (newDocument == old)
        return;
    m_WordsCount = invalidWordCount;
    m_IgnoreStart = -1;
    m_IgnoreEnd = -1;
    m_CheckedWords.clear();
    if (old)
        disconnect(old, nullptr, this, nullptr);
    QSyntaxHighlighter::setDocument(newDocument);
    if (newDocument) {
        ULM_CONNECT(newDocument, &QTextDocument::cursorPositionChanged, this,
                    &SpellCheckerHighlighter::setIgnoreHighlightInterval);
        ULM_CONNECT(newDocument, &QTextDocument::contentsChanged, this, &SpellCheckerHighlighter::autoCapitalize);
    }
}

bool SpellCheckerHighlighter::isWordCharAt(int position) const
{
    return isWordChar(document()->characterAt(position));
}

void SpellCheckerHighlighter::highlightBlock(const QString& text)
{
    setCurrentBlockState(kNoWordLeftOut);
    if (!m_SpellCheckerEnabled->getValue()) {
        setFormat(0, text.size(), QTextCharFormat());
        return;
    }
    QTextCharFormat misspelled;
    // A plain underline: Qt Quick's text fields draw no other style (the spell-check style shows
    // nothing there). The colour is honoured where the renderer draws one of its own.
    misspelled.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    misspelled.setUnderlineColor(Qt::red);

    const QString lang = language();
    const bool english = isEnglish(lang);
    const SpellChecker& checker = SpellChecker::instance();
    // The word at the cursor is known by its place in the document, which the block's own offsets
    // are counted from.
    const int blockStart = currentBlock().position();
    QRegularExpressionMatchIterator matches = wordExpression().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const int offset = match.capturedStart();
        if (blockStart + offset == m_IgnoreStart) {
            setCurrentBlockState(kWordLeftOut);
            continue;
        }
        const QString word = match.captured();
        bool isMisspelled = false;
        const auto cached = m_CheckedWords.constFind(word);
        if (cached != m_CheckedWords.constEnd()) {
            isMisspelled = cached.value();
        } else {
            if (english && SharedKeys::kEnglishSpellCheckExceptions.contains(word.toLower()))
                isMisspelled = false;
            else if (isExceptionWord(word, lang))
                isMisspelled = false;
            else
                isMisspelled = !checker.isCorrect(word);
            m_CheckedWords.insert(word, isMisspelled);
        }
        if (isMisspelled)
            setFormat(offset, match.capturedLength(), misspelled);
    }
}

void SpellCheckerHighlighter::setIgnoreHighlightInterval(QTextCursor cursor)
{
    if (!document())
        return;
    const int position = cursor.position();
    const int count = document()->characterCount();
    m_IgnoreStart = position - 1;
    m_IgnoreEnd = position;
    while (m_IgnoreStart >= 0 && isWordCharAt(m_IgnoreStart))
        --m_IgnoreStart;
    ++m_IgnoreStart;
    while (m_IgnoreEnd < count && isWordCharAt(m_IgnoreEnd))
        ++m_IgnoreEnd;
    rehighlightCursorWord();
}

void SpellCheckerHighlighter::rehighlightCursorWord()
{
    // Only the word at the cursor has changed: the blocks that left out the old one and the block
    // of the new one are all that can look different. (Every cursor move re-highlighting the
    // whole document would lay out the whole of a long draft again.)
    QTextDocument* textDocument = document();
    if (!textDocument)
        return;
    for (QTextBlock block = textDocument->begin(); block.isValid(); block = block.next()) {
        if (block.userState() == kWordLeftOut)
            rehighlightBlock(block);
    }
    if (m_IgnoreStart >= 0) {
        const QTextBlock block = textDocument->findBlock(m_IgnoreStart);
        if (block.isValid())
            rehighlightBlock(block);
    }
}

void SpellCheckerHighlighter::clearIgnoreHighlightInterval(int cursorPosition)
{
    if (m_IgnoreStart == -1)
        return;
    if (cursorPosition >= m_IgnoreStart && cursorPosition <= m_IgnoreEnd)
        return;
    m_IgnoreStart = -1;
    m_IgnoreEnd = -1;
    rehighlightCursorWord();
}

void SpellCheckerHighlighter::autoCapitalize()
{
    if (!m_AutoCapitalizationEnabled->getValue())
        return;
    QTextDocument* textDocument = document();
    if (!ULM_CHECK(textDocument))
        return;

    const QString text = textDocument->toPlainText();
    const bool lastIsWordChar = text.isEmpty() || isWordChar(text.back());

    int count = 0;
    QRegularExpressionMatchIterator matches = wordExpression().globalMatch(text);
    while (matches.hasNext()) {
        matches.next();
        ++count;
    }
    if (!text.isEmpty() && isWordChar(text.back()))
        --count;

    bool newWord = false;
    if (m_WordsCount == invalidWordCount) {
        m_WordsCount = count;
    } else if (count > m_WordsCount) {
        m_WordsCount = count;
        newWord = true;
    } else if (m_WordsCount - count >= 2) {
        m_WordsCount = count + 1;
    }

    if (m_LastCharWasWordChar && !lastIsWordChar && newWord) {
        const int start = text.lastIndexOf(lastWordExpression());
        if (start >= 0) {
            const int end = text.indexOf(wordEndExpression(), start);
            const QString word = end >= 0 ? text.mid(start, end - start) : text.mid(start);
            QString newText = word;

            // The sentence begins after the last sentence end at or before the word.
            static const QRegExp sentenceEnd(QStringLiteral("([!?.][ \t\n])"), Qt::CaseSensitive, QRegExp::RegExp);
            QRegExp finder(sentenceEnd);
            const int sentence = finder.lastIndexIn(text, start) + 1;
            bool startsSentence = true;
            for (int i = sentence; i < start; ++i) {
                if (isWordChar(text.at(i)) || text.at(i).isDigit()) {
                    startsSentence = false;
                    break;
                }
            }
            const QString lang = language();
            const bool precededByException = startsSentence && isExceptionText(text.left(sentence), lang);
            if (((startsSentence && !precededByException) || (isEnglish(lang) && word == QLatin1String("i")))
                && !isExceptionText(text, lang) && !newText.isEmpty()) {
                newText[0] = newText.at(0).toUpper();
            }
            if (newText != word) {
                QTextCursor cursor(textDocument);
                cursor.setPosition(start);
                cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, word.size());
                cursor.insertText(newText);
            }
        }
    }
    m_LastCharWasWordChar = lastIsWordChar;
}

QStringList SpellCheckerHighlighter::checkAndSuggest(QString word)
{
    const SpellChecker& checker = SpellChecker::instance();
    if (!m_SpellCheckerEnabled->getValue() || !checker.hunspell() || checker.isCorrect(word))
        return QStringList();
    return checker.getSuggestions(word);
}

QVariantMap SpellCheckerHighlighter::closestWord(int cursorPosition)
{
    QTextDocument* textDocument = document();
    if (!textDocument)
        return QVariantMap();
    const int count = textDocument->characterCount();
    int start = cursorPosition;
    while (start >= 0 && start < count && isWordCharAt(start))
        --start;
    ++start;
    int end = cursorPosition;
    while (end >= 0 && end < count && isWordCharAt(end))
        ++end;
    if (end <= start)
        return QVariantMap();
    QTextCursor cursor(textDocument);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    const QString word = cursor.selectedText();
    if (word.isEmpty())
        return QVariantMap();
    return QVariantMap{{wordNameText(), word}, {beginNameText(), start}, {endNameText(), end}};
}

void SpellCheckerHighlighter::clearWordsCount()
{
    m_WordsCount = invalidWordCount;
    m_CheckedWords.clear();
}

} // namespace Utils
