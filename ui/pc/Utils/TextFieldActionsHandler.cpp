#include "ui/pc/Utils/TextFieldActionsHandler.h"

#include "ui/pc/Utils/Checks.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMetaObject>
#include <QVariant>

namespace Utils {

namespace {

// The methods of a text field that the commands call, by name.
constexpr const char s_CopySig[] = "copy";
constexpr const char s_CutSig[] = "cut";
constexpr const char s_PasteSig[] = "paste";
constexpr const char s_SelectAllSig[] = "selectAll";
constexpr const char s_HandlePasteSig[] = "handlePaste";

QClipboard* clipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

TextFieldActionsHandler::TextFieldActionsHandler(QObject* parent)
    : QObject(parent)
{
    if (QClipboard* board = clipboard())
        ULM_CONNECT(board, &QClipboard::changed, this, &TextFieldActionsHandler::onClipboardChanged);
}

bool TextFieldActionsHandler::contextHas(const char* method) const
{
    if (!m_Context)
        return false;
    const QByteArray signature = QByteArray(method) + "()";
    return m_Context->metaObject()->indexOfMethod(signature.constData()) != -1;
}

bool TextFieldActionsHandler::contextFlag(const char* property) const
{
    return m_Context && m_Context->property(property).toBool();
}

bool TextFieldActionsHandler::isCopyEnabled() const
{
    return contextHas(s_CopySig) && !m_SelectedText.isEmpty();
}

bool TextFieldActionsHandler::isCutEnabled() const
{
    return contextHas(s_CutSig) && !contextFlag("readOnly") && !m_SelectedText.isEmpty();
}

bool TextFieldActionsHandler::isPasteEnabled() const
{
    if (!m_Context)
        return false;
    const bool handlingPaste = contextFlag("handlingPaste");
    const bool hasMethod = contextHas(handlingPaste ? s_HandlePasteSig : s_PasteSig);
    return hasMethod && (contextFlag("canPaste") || handlingPaste);
}

bool TextFieldActionsHandler::isSelectAllEnabled() const
{
    return contextHas(s_SelectAllSig);
}

void TextFieldActionsHandler::emitEnableSignals()
{
    emit copyEnabled(isCopyEnabled());
    emit cutEnabled(isCutEnabled());
    emit pasteEnabled(isPasteEnabled());
    emit selectAllEnabled(isSelectAllEnabled());
}

void TextFieldActionsHandler::setEnabled(bool enabled, QObject* context)
{
    if (enabled) {
        if (context == m_Context)
            return;
        if (m_Context)
            disconnect(m_Context, nullptr, this, nullptr);
        m_Context = context;
        ULM_CONNECT(context, &QObject::destroyed, this, &TextFieldActionsHandler::onContextDestroyed);
    } else {
        if (context != m_Context)
            return;
        if (m_Context)
            disconnect(m_Context, nullptr, this, nullptr);
        m_Context = nullptr;
    }
    if (!context)
        return;
    m_SelectedText = context->property("selectedText").toString();
    emitEnableSignals();
}

void TextFieldActionsHandler::setSelectedText(const QString& text)
{
    if (text == m_SelectedText)
        return;
    m_SelectedText = text;
    emit selectedTextChanged();
    emit copyEnabled(isCopyEnabled());
    emit cutEnabled(isCutEnabled());
}

void TextFieldActionsHandler::onClipboardChanged()
{
    emit pasteEnabled(isPasteEnabled());
}

void TextFieldActionsHandler::onContextDestroyed(QObject* context)
{
    if (!context || context != m_Context)
        return;
    m_Context = nullptr;
    emit copyEnabled(false);
    emit cutEnabled(false);
    emit pasteEnabled(false);
    emit selectAllEnabled(false);
}

void TextFieldActionsHandler::copy()
{
    if (!m_Context || !QMetaObject::invokeMethod(m_Context, s_CopySig))
        Ulm::checkFailed(false, "QMetaObject::invokeMethod(m_Context, s_CopySig)");
}

void TextFieldActionsHandler::cut()
{
    if (!m_Context || !QMetaObject::invokeMethod(m_Context, s_CutSig))
        Ulm::checkFailed(false, "QMetaObject::invokeMethod(m_Context, s_CutSig)");
}

void TextFieldActionsHandler::selectAll()
{
    if (!m_Context || !QMetaObject::invokeMethod(m_Context, s_SelectAllSig))
        Ulm::checkFailed(false, "QMetaObject::invokeMethod(m_Context, s_SelectAllSig)");
}

void TextFieldActionsHandler::paste()
{
    if (!m_Context)
        return;
    const bool handlePaste = contextFlag("handlingPaste");
    if (!QMetaObject::invokeMethod(m_Context, handlePaste ? s_HandlePasteSig : s_PasteSig))
        Ulm::checkFailed(false, "QMetaObject::invokeMethod(m_Context, handlePaste ? s_HandlePasteSig : s_PasteSig)");
}

QList<QAction*> TextFieldActionsHandler::getActions(QObject* parent, bool forMenuBar) const
{
    Q_UNUSED(forMenuBar)
    auto* self = const_cast<TextFieldActionsHandler*>(this);
    QList<QAction*> actions;
    if (!m_SelectedText.isEmpty()) {
        auto* cutAction = new QAction(tr("Cut"), parent);
        cutAction->setShortcut(QKeySequence::Cut);
        cutAction->setEnabled(true);
        ULM_CONNECT(cutAction, &QAction::triggered, self, &TextFieldActionsHandler::cut);
        auto* copyAction = new QAction(tr("Copy"), parent);
        copyAction->setShortcut(QKeySequence::Copy);
        copyAction->setEnabled(true);
        ULM_CONNECT(copyAction, &QAction::triggered, self, &TextFieldActionsHandler::copy);
        actions << cutAction << copyAction;
    }
    QClipboard* board = clipboard();
    if (board && !board->text(QClipboard::Clipboard).isEmpty()) {
        auto* pasteAction = new QAction(tr("Paste"), parent);
        pasteAction->setShortcut(QKeySequence::Paste);
        ULM_CONNECT(pasteAction, &QAction::triggered, self, &TextFieldActionsHandler::paste);
        actions << pasteAction;
    }
    auto* separator = new QAction(parent);
    separator->setSeparator(true);
    auto* selectAllAction = new QAction(tr("Select All"), parent);
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    ULM_CONNECT(selectAllAction, &QAction::triggered, self, &TextFieldActionsHandler::selectAll);
    actions << separator << selectAllAction;
    return actions;
}

} // namespace Utils
