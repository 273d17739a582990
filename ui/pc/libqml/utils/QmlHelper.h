#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QKeySequence>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTime>
#include <QTimer>
#include <QVariant>
#include <functional>

class QQuickItem;
class QQuickTextDocument;

namespace Ulm {
namespace Configuration {
class Config;
}
} // namespace Ulm

namespace QML {

// The small functions that QML calls for what it cannot compute itself: presence and busy-lamp
// icons, contact and group texts, dates, times, durations and history texts, text measuring,
// eliding and highlighting, phone-number comparison and key-sequence texts. Every QML window
// owns one, and the QML singleton "QmlHelper" is another.
class QmlHelper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString dayChangedProperty READ dayChangedProperty NOTIFY dayChanged)

public:
    explicit QmlHelper(QObject* parent = nullptr);

    // The anonymous-caller rules of the carrier for one configuration (null: no configuration).
    // getNameToDisplay() applies them to the core client's configuration.
    static QString nameToDisplay(const QString& name, const Ulm::Configuration::Config* config);

    // Milliseconds from a date and time to the start of the next day in its own time zone, as Qt
    // computes it: where midnight does not exist (clocks jump forward at 00:00) the day starts at
    // the first time that does. Never 0 or less.
    static qint64 msecsToNextMidnight(const QDateTime& now);

    // Where the day-change timer reads the current local time (null: the system clock).
    using Clock = std::function<QDateTime()>;
    static void setClock(Clock clock);

    QString dayChangedProperty() const { return QString(); }

signals:
    void customHubUrlClicked(QString url);
    void dayChanged();

public:
    Q_INVOKABLE QString getDecoratedMuteShortcutString();
    Q_INVOKABLE QString getCallNumberPrefix(QVariant contact);
    Q_INVOKABLE bool checkResource(QString resource);
    Q_INVOKABLE int calcTextWidth(QString text, QFont font);
    Q_INVOKABLE QString modifyStyle(QString text, QString search, QString style, QString fontFamily, int fontSize,
                                    int maxWidth);
    Q_INVOKABLE bool use24HourClock();
    Q_INVOKABLE QString amText();
    Q_INVOKABLE QString pmText();
    Q_INVOKABLE QString formatTime(QDateTime dateTime);
    Q_INVOKABLE QString formatDate(QDateTime dateTime);
    Q_INVOKABLE QString formatDate(QDate date);
    Q_INVOKABLE QString formatDateTime(QDateTime dateTime);
    Q_INVOKABLE QString formatHistoryEntryTime_Time(QDateTime dateTime);
    Q_INVOKABLE QString formatHistoryEntryTime_Date(QDateTime dateTime);
    Q_INVOKABLE QString formatMessageTime(QDateTime dateTime);
    Q_INVOKABLE QString formatMessageDayGroup(QDateTime dateTime);
    Q_INVOKABLE QString formatMessageInfoDayGroup(QDateTime dateTime);
    Q_INVOKABLE QString formatHistoryEntryTime(QDateTime dateTime);
    Q_INVOKABLE QString formatHistoryEntryDay(QDate date);
    Q_INVOKABLE QString formatPresenceExpirationTime(QDateTime dateTime);
    Q_INVOKABLE QString formatSize(qlonglong size);
    Q_INVOKABLE QString formatHistoryEntryDuration(QTime time, bool leadingZeroes);
    Q_INVOKABLE QString formatHistoryEntryDuration(QTime time) { return formatHistoryEntryDuration(time, true); }
    Q_INVOKABLE QString formatDurationinMsecs(qlonglong time, bool leadingZeroes);
    Q_INVOKABLE QString formatDurationinMsecs(qlonglong time) { return formatDurationinMsecs(time, true); }
    Q_INVOKABLE QString getHistoryEntrySubTypeString(int type);
    Q_INVOKABLE QString toPlainText(QString text);
    Q_INVOKABLE QString toHtmlEscaped(QString text);
    Q_INVOKABLE QString elideText(QString text, int maxWidth, QString fontFamily, int fontSize);
    Q_INVOKABLE QString stripWhiteSpaceChars(QString name);
    Q_INVOKABLE QString getPresenceIcon(int id);
    Q_INVOKABLE QString getAvatarPresenceIcon(int id);
    Q_INVOKABLE QString getTooltip(int actionId, QObject* prov);
    Q_INVOKABLE QString getGroupName(QVariant groupVar);
    Q_INVOKABLE QString getParticipantListHeaderName(QVariant groupVar);
    Q_INVOKABLE QString formatXmlToTree(QString xml);
    Q_INVOKABLE QString getBlfIcon(int state);
    Q_INVOKABLE QColor getSaturatedColor(QColor color, double saturationFactor);
    Q_INVOKABLE QString getTimelineStatusImageSource(QObject* entry);
    Q_INVOKABLE QString getVoicemailTypeIndicatorImage(QObject* entry);
    Q_INVOKABLE QString getTimelineStatusImageSourceKorvel(QObject* entry);
    Q_INVOKABLE QString getTimelineTypeKorvel(QObject* entry);
    Q_INVOKABLE QString getSecondaryTextForVVMLog(QObject* entry);
    Q_INVOKABLE bool entryIsMissed(QObject* entry);
    Q_INVOKABLE QString getNameToDisplay(QString name);
    Q_INVOKABLE QString getHubTranslation(bool capitalized);
    Q_INVOKABLE QString applyFontIfMsgHasUnicodeEmojis(QString text);
    Q_INVOKABLE QString resolvePrivacyPolicyUrl(QString url);
    Q_INVOKABLE bool comparePhoneNumbers(QString number1, QString number2);
    Q_INVOKABLE QString normalizePhoneNumber(QString number);
    Q_INVOKABLE QString standardKeyToString(QKeySequence::StandardKey key);
    Q_INVOKABLE QString getTranslatedSmileyDescription(QVariant smileyType);
    Q_INVOKABLE int getPhoneNumberMaxLength();
    Q_INVOKABLE QString processConferoMentionsInMessage(QString message, int maxWidth, QFont font, QColor color,
                                                        bool processOnlyFirstLine);
    Q_INVOKABLE void addMentionImageResource(QString itemId, QString itemName, QQuickItem* document, QFont font,
                                             double pixelRatio, QColor fontColor, QColor highlightColor);
    Q_INVOKABLE QString getConferoMentionAllGuid();
    Q_INVOKABLE QString getSenderSimpleName(QObject* contact);
    Q_INVOKABLE QString getMessagePreview(QString senderName, QString msg);
    Q_INVOKABLE bool isOwnContact(QObject* contact);
    Q_INVOKABLE bool isVorra(QString jid);
    Q_INVOKABLE bool isAdhoc(QString jid);
    Q_INVOKABLE QString addHrefs(QString text);
    Q_INVOKABLE int getURLMaxLength();
    Q_INVOKABLE int getPortMaxValue();
    Q_INVOKABLE QString getUnsupportedFeatureText();
    Q_INVOKABLE void clearTextDocument(QQuickTextDocument* quickTextDocument);
    Q_INVOKABLE bool isOSWindowsTen();

    void startDayChangeTimer();

private:
    QMap<int, QString> m_PresenceIcons;
    QMap<int, QString> m_AvatarPresenceIcons;
    QMap<int, QString> m_BlfIcons;
    QTimer* m_DayChangeUpdateTimer = nullptr;

    static Clock s_Clock;
};

} // namespace QML
