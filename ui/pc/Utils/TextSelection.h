#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

namespace Utils {

// The selected part of one chat message's text, with the message's sender and time. Positions are
// -1 while nothing is selected.
class TextSelection : public QObject {
    Q_OBJECT
    Q_PROPERTY(int selectionStart READ selectionStart NOTIFY selectionChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd NOTIFY selectionChanged)
    Q_PROPERTY(QString selection READ selection NOTIFY selectionChanged)
public:
    explicit TextSelection(QObject* parent = nullptr) : QObject(parent) {}

    int selectionStart() const { return m_Start; }
    int selectionEnd() const { return m_End; }
    QString selection() const { return m_Selection; }
    QString sender() const { return m_Sender; }
    QDateTime time() const { return m_Time; }

    void set(int start, int end, const QString& selection, const QString& sender, const QDateTime& time);
    // Nothing selected any more (sender and time stay); announces selectionCleared.
    void clear();

    // The text this selection adds to a copy of several messages: with the header, the sender and
    // the time in front of the selected text where they are known.
    QString ownText(bool withHeader) const;

signals:
    void selectionCleared();
    void selectionChanged();

private:
    int m_Start = -1;
    int m_End = -1;
    QString m_Selection;
    QString m_Sender;
    QDateTime m_Time;
};

} // namespace Utils
