/*
 * Keeps one TextSelection per message index in m_Selections and builds the clipboard text from
 * that map. The editing methods change the map first and then emit selectedTextChanged, so a
 * reader of selectedText that follows the signal gets the new state from getFullSelection. copy()
 * uses the same text. QMap iterates in ascending key order, and that alone puts the messages in
 * order.
 */
#include "ui/pc/Utils/TextSelectionHelper.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaType>

#include <limits>
#include <utility>

namespace Utils {
namespace {

// Line separators become line feeds; zero-width spaces and the stand-ins of inline images
// (smileys) are not text.
QString clipboardText(QString text)
{
    text.replace(QChar(0x2028), QLatin1Char('\n'));
    text.remove(QChar(0x200B));
    text.remove(QChar(0xFFFC));
    return text;
}

} // namespace

TextSelectionHelper::TextSelectionHelper(QObject* parent) : QObject(parent)
{
    // The static local runs the registration once per process, however many helpers are made.
    static const bool registered = [] {
        qRegisterMetaType<TextSelection*>("TextSelection*");
        qRegisterMetaType<QMap<int, Utils::TextSelection*>>("QMap<int,Utils::TextSelection*>");
        return true;
    }();
    Q_UNUSED(registered)
}

TextSelectionHelper::~TextSelectionHelper()
{
    // Every selection still listed goes with the helper (a child whose entry was replaced goes
    // with it as a child).
    const QMap<int, TextSelection*> selections = std::exchange(m_Selections, {});
    // Deleting a null entry does nothing. A deleted selection leaves the helper's child list, so
    // QObject's destructor does not meet it again.
    for (TextSelection* selection : selections)
        delete selection;
}

TextSelection* TextSelectionHelper::initSelection(int index, int position)
{
    auto* selection = new TextSelection(this);
    selection->set(position, position, QString(), QString(), QDateTime());
    m_Selections.insert(index, selection);
    emit selectedTextChanged();
    return selection;
}

void TextSelectionHelper::updateSelection(int index, QString text, int startPos, int endPos, QString sender,
                                          QDateTime timestamp)
{
    // value() gives null for a missing index and for a null entry alike; both get a new object. An
    // existing object is reused, so pointers from getSelection() stay valid.
    TextSelection* selection = m_Selections.value(index);
    if (!selection) {
        selection = new TextSelection(this);
        m_Selections.insert(index, selection);
    }
    selection->set(startPos, endPos, text, sender, timestamp);
    emit selectedTextChanged();
}

void TextSelectionHelper::updateSelection(int index, QString text, int startPos, int endPos, QString sender)
{
    updateSelection(index, text, startPos, endPos, sender, QDateTime());
}

void TextSelectionHelper::updateSelection(int index, QString text, int startPos, int endPos)
{
    updateSelection(index, text, startPos, endPos, QString(), QDateTime());
}

// Takes the selections over by making them children of the helper. Null entries are kept in the
// map, which is why the other methods test for them.
void TextSelectionHelper::setSelections(QMap<int, Utils::TextSelection*> selections)
{
    m_Selections = selections;
    for (TextSelection* selection : qAsConst(m_Selections)) {
        if (selection)
            selection->setParent(this);
    }
    emit selectedTextChanged();
}

void TextSelectionHelper::deselectIndex(int index)
{
    if (!m_Selections.contains(index))
        return;
    // The entry leaves the map before the signal, so a handler that reads selectedText no longer
    // finds it. The delete comes last because the object must outlive its own clear() and the
    // handlers.
    TextSelection* selection = m_Selections.take(index);
    if (!selection)
        return;
    selection->clear();
    emit selectedTextChanged();
    delete selection;
}

void TextSelectionHelper::clearSelection()
{
    // Emptied first, so code run by clear() already sees no selection. All the objects are cleared
    // before the first one is deleted.
    const QMap<int, TextSelection*> selections = std::exchange(m_Selections, {});
    for (TextSelection* selection : selections) {
        if (selection)
            selection->clear();
    }
    for (TextSelection* selection : selections)
        delete selection;
    emit selectedTextChanged();
}

// The helper knows only the messages already selected, so it passes the request on as a signal.
void TextSelectionHelper::selectAll()
{
    emit selectAllClicked();
}

TextSelection* TextSelectionHelper::getSelection(int index) const
{
    return m_Selections.value(index);
}

QString TextSelectionHelper::getFullSelection() const
{
    // Two or more entries ask ownText() for the header; a single one does not.
    const bool withHeader = m_Selections.size() > 1;
    QString text;
    for (const TextSelection* selection : m_Selections) {
        if (!selection)
            continue;
        // The line feed goes in only once there is text before it: the pieces "", "a" and "b" give
        // "a\nb", with no empty first line.
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += selection->ownText(withHeader);
    }
    return clipboardText(text);
}

void TextSelectionHelper::adjustSelectionIndices(int numberOfNewMeaagesLoaded)
{
    // A second map is needed because shifted keys can meet old ones: with keys 0 and 5 and a shift
    // of 5, moving 0 in place would overwrite the entry at 5.
    QMap<int, TextSelection*> moved;
    for (auto it = m_Selections.cbegin(); it != m_Selections.cend(); ++it) {
        const qint64 key = qint64(it.key()) + numberOfNewMeaagesLoaded;
        if (key < std::numeric_limits<int>::min() || key > std::numeric_limits<int>::max()) {
            // No row can be there: the selection goes.
            delete it.value();
            continue;
        }
        moved.insert(int(key), it.value());
    }
    m_Selections = moved;
    emit selectedTextChanged();
}

void TextSelectionHelper::copy()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(getFullSelection(), QClipboard::Clipboard);
}

} // namespace Utils
