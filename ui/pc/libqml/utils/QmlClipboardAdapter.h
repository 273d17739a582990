#pragma once

#include <QObject>
#include <QString>

class QClipboard;

// The application clipboard for QML: plain text, and the text cut down to what a dial pad or a
// call field takes.
class QmlClipboardAdapter : public QObject {
    Q_OBJECT
public:
    explicit QmlClipboardAdapter(QObject* parent = nullptr);

    // Puts text on the clipboard, and with setSelection also into the selection clipboard.
    Q_INVOKABLE void setText(QString text, bool setSelection = true);
    Q_INVOKABLE QString getText();
    // The clipboard's digits and a leading "+"; with allowDtmf also "#", "*" and ",". With both
    // flags a run of words ("ext ", "x:") becomes a pause ",", and leading pauses are dropped.
    Q_INVOKABLE QString getDialpadText(bool allowDtmf = true, bool formatForPasting = false);
    // A sip, sips or tel URI keeps its URI characters; anything else keeps the characters of a
    // phone number, with a "+" only at the start.
    Q_INVOKABLE QString getPhoneNumberOrTelUri();

    // The text rules on their own, for any text.
    static QString dialpadText(const QString& text, bool allowDtmf, bool formatForPasting);
    static QString phoneNumberOrTelUri(const QString& text);

private:
    QClipboard* m_Clipboard;
};
