#pragma once

#include <QQuickItem>

namespace QML {

// Answers the input method's question for the selected text with the text QML sets.
class TextSelectionFocusItem : public QQuickItem {
    Q_OBJECT
    Q_PROPERTY(QString selectedText READ selectedText WRITE setSelectedText NOTIFY selectedTextChanged)
public:
    explicit TextSelectionFocusItem(QQuickItem* parent = nullptr) : QQuickItem(parent) {}

    QString selectedText() const { return m_SelectedText; }
    void setSelectedText(const QString& text)
    {
        if (text == m_SelectedText)
            return;
        m_SelectedText = text;
        emit selectedTextChanged();
    }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        return query == Qt::ImCurrentSelection ? QVariant(m_SelectedText) : QQuickItem::inputMethodQuery(query);
    }

signals:
    void selectedTextChanged();

private:
    QString m_SelectedText;
};

// Tells the main window's QML that an active communication was selected.
class FocusHelper : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void activeCommsItemSelected() { emit focusItemChanged(); }

signals:
    void focusItemChanged();
};

} // namespace QML
