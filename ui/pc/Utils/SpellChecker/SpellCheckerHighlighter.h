#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QSyntaxHighlighter>
#include <QTextCursor>
#include <QVariantMap>

class QQuickTextDocument;
class QTextDocument;

namespace Ulm {
namespace Data {
class UserLocalDataDb;
}
namespace Utils {
class SettingsValueBool;
}
} // namespace Ulm

namespace Utils {

// Spell checking and auto-capitalisation of a chat input field's text document. While the user's
// spell-check setting is on, words the spell checker rejects are underlined, except the word at
// the text cursor, which is still being typed. While auto-capitalisation is on, a word that starts
// a sentence is capitalised once it is finished, and so is the English pronoun "i". QML asks it
// for suggestions and for the word at a position for its context menu.
class SpellCheckerHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
    Q_PROPERTY(QString wordName READ wordName CONSTANT)
    Q_PROPERTY(QString beginName READ beginName CONSTANT)
    Q_PROPERTY(QString endName READ endName CONSTANT)
public:
    static constexpr int invalidWordCount = -1;

    // Over the settings of the signed-in user (none before sign-in: both features off).
    explicit SpellCheckerHighlighter(QObject* parent);
    // Over the settings of the given user's data.
    SpellCheckerHighlighter(Ulm::Data::UserLocalDataDb* userLocalData, QObject* parent);
    ~SpellCheckerHighlighter() override;

    // Watches the document (null detaches); a new document starts with a fresh state.
    void attachDocument(QTextDocument* document);

    QString wordName() const;
    QString beginName() const;
    QString endName() const;

    // The word at the cursor, left alone while it is typed: its first character and the position
    // after its last (both -1 when unset).
    int ignoreStart() const { return m_IgnoreStart; }
    int ignoreEnd() const { return m_IgnoreEnd; }

public slots:
    void onSpellCheckerEnabledChanged(bool b);
    void setIgnoreHighlightInterval(QTextCursor cursor);
    void autoCapitalize();

public:
    Q_INVOKABLE void setDocument(QQuickTextDocument* doc);
    Q_INVOKABLE QStringList checkAndSuggest(QString word);
    Q_INVOKABLE QVariantMap closestWord(int cursorPosition);
    Q_INVOKABLE void clearWordsCount();
    Q_INVOKABLE void clearIgnoreHighlightInterval(int cursorPosition);

protected:
    void highlightBlock(const QString& text) override;

private:
    bool isWordCharAt(int position) const;
    void rehighlightCursorWord();

    bool m_LastCharWasWordChar = true;
    Ulm::Utils::SettingsValueBool* m_SpellCheckerEnabled;
    Ulm::Utils::SettingsValueBool* m_AutoCapitalizationEnabled;
    int m_WordsCount = invalidWordCount;
    int m_IgnoreStart = -1;
    int m_IgnoreEnd = -1;
    QHash<QString, bool> m_CheckedWords;
};

} // namespace Utils
