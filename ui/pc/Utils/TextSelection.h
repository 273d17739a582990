#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

namespace Utils {

// The selected part of one chat message's text, with the message's sender and time.
class TextSelection : public QObject {
    Q_OBJECT
    Q_PROPERTY(int selectionStart READ selectionStart CONSTANT)
    Q_PROPERTY(int selectionEnd READ selectionEnd CONSTANT)
    Q_PROPERTY(QString selection READ selection CONSTANT)
public:
    TextSelection(int start, int end, const QString& selection, const QString& sender, const QDateTime& time,
                  QObject* parent = nullptr)
        : QObject(parent), m_Start(start), m_End(end), m_Selection(selection), m_Sender(sender), m_Time(time)
    {
    }
    int selectionStart() const { return m_Start; }
    int selectionEnd() const { return m_End; }
    QString selection() const { return m_Selection; }
    QString sender() const { return m_Sender; }
    QDateTime time() const { return m_Time; }

signals:
    void selectionCleared();

private:
    int m_Start;
    int m_End;
    QString m_Selection;
    QString m_Sender;
    QDateTime m_Time;
};

} // namespace Utils
