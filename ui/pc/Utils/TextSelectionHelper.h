#pragma once

#include "ui/pc/Utils/TextSelection.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>

namespace Utils {

// A selection that runs over several chat messages: one TextSelection per message index (the row
// of the message in the chat model the view shows), in ascending order, and the whole of it as
// one text for the clipboard. The selections are the helper's children; those it removes it
// deletes.
class TextSelectionHelper : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString selectedText READ getFullSelection NOTIFY selectedTextChanged)
public:
    explicit TextSelectionHelper(QObject* parent = nullptr);
    ~TextSelectionHelper() override;

signals:
    void selectedTextChanged();
    void selectAllClicked();

public slots:
    void copy();

public:
    Q_INVOKABLE Utils::TextSelection* initSelection(int index, int position);
    Q_INVOKABLE void updateSelection(int index, QString text, int startPos, int endPos, QString sender,
                                     QDateTime timestamp);
    Q_INVOKABLE void updateSelection(int index, QString text, int startPos, int endPos, QString sender);
    Q_INVOKABLE void updateSelection(int index, QString text, int startPos, int endPos);
    Q_INVOKABLE void setSelections(QMap<int, Utils::TextSelection*> selections);
    Q_INVOKABLE void deselectIndex(int index);
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE Utils::TextSelection* getSelection(int index) const;
    Q_INVOKABLE QString getFullSelection() const;
    Q_INVOKABLE void adjustSelectionIndices(int numberOfNewMeaagesLoaded);

private:
    QMap<int, TextSelection*> m_Selections;
};

} // namespace Utils
