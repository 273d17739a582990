#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAction;

namespace Utils {

// Carries the Cut, Copy, Paste and Select All commands of a window to the QML text field that has
// the keyboard focus in it. A field announces itself with setEnabled(true, field) when it gains
// focus and setEnabled(false, field) when it loses it, and reports its selection through the
// selectedText property while it is the context. The commands call the field's own methods by
// name, so any text control that offers copy(), cut(), paste(), selectAll() (and handlePaste()
// when it sets "handlingPaste") is served.
class TextFieldActionsHandler : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString selectedText READ selectedText WRITE setSelectedText NOTIFY selectedTextChanged)
public:
    explicit TextFieldActionsHandler(QObject* parent = nullptr);

    QString selectedText() const { return m_SelectedText; }
    void setSelectedText(const QString& text);

    // The enable rules for the current context; all false without one.
    bool isCopyEnabled() const;
    bool isCutEnabled() const;
    bool isPasteEnabled() const;
    bool isSelectAllEnabled() const;

    // New actions for a context menu, children of parent: Cut and Copy (with a selection), Paste
    // (with text on the clipboard), a separator and Select All. The flag changes nothing.
    QList<QAction*> getActions(QObject* parent, bool forMenuBar = false) const;

    QObject* context() const { return m_Context; }

    Q_INVOKABLE void setEnabled(bool enabled, QObject* context);
    Q_INVOKABLE bool checkContext(QObject* context) const { return context && context == m_Context; }

signals:
    void selectedTextChanged();
    void copyEnabled(bool enabled);
    void cutEnabled(bool enabled);
    void pasteEnabled(bool enabled);
    void selectAllEnabled(bool enabled);

public slots:
    void copy();
    void cut();
    void paste();
    void selectAll();
    void onClipboardChanged();
    void onContextDestroyed(QObject* context);

private:
    bool contextHas(const char* method) const;
    bool contextFlag(const char* property) const;
    void emitEnableSignals();

    QString m_SelectedText;
    QObject* m_Context = nullptr;
};

} // namespace Utils
