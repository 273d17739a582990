/*
 * Answers small questions from QML: which icon, label or name to show, whether a resource exists
 * and whether two phone numbers are the same. The constructor fills the icon tables, connects to
 * the application and starts a timer that announces a new day and then arms itself for the next
 * midnight. Contacts and groups arrive as plain objects and are narrowed with qobject_cast, so a
 * null or unrelated object ends in an empty or false answer.
 */
#include "ui/pc/libqml/utils/QmlHelper.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Contacts/IGroup.h"
#include "outside/ulm/Models/Smileys.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"
#include "outside/ulm/Utils/SystemInfo.h"
#include "outside/ulm/Utils/URLUtilities.h"
#include "outside/ulm/Utils/UnicodeHelper.h"
#include "ui/pc/Application.h"
#include "ui/pc/Utils/ActionsHelper.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"

#include <QFile>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTimeZone>
#include <utility>

namespace QML {

// Shared by all instances; while it is empty, the timer uses the system time. A replacement takes
// effect when the timer is next armed.
QmlHelper::Clock QmlHelper::s_Clock;

namespace {

// Configuration lists of caller names that the carrier shows as private, unavailable or anonymous.
constexpr int kPrivateNamesKey = 261;
constexpr int kUnavailableNamesKey = 262;
constexpr int kAnonymousNamesKey = 263;

Ulm::Contacts::IContact* asContact(QObject* object)
{
    return qobject_cast<Ulm::Contacts::IContact*>(object);
}

QString firstWord(const QString& text)
{
    return text.section(QLatin1Char(' '), 0, 0);
}

} // namespace

QmlHelper::QmlHelper(QObject* parent)
    : QObject(parent)
{
    if (auto* application = qobject_cast<Application*>(QCoreApplication::instance()))
        ULM_CONNECT(this, &QmlHelper::customHubUrlClicked, application, &Application::customHubUrlClicked,
                    Qt::DirectConnection);

    const QString inactive = QStringLiteral("presence_inactive");
    const QString pending = QStringLiteral("presence_pending");
    const QString away = QStringLiteral("presence_away");
    const QString present = QStringLiteral("presence_present");
    const QString busy = QStringLiteral("presence_busy");
    const QString inCall = QStringLiteral("presence_incall");
    const QString inMeeting = QStringLiteral("presence_inmeeting");
    const QString dnd = QStringLiteral("presence_dnd");

    // Fills both tables in step. The keys are presence ids, and an id may have a different icon in
    // the avatar table than in the plain one.
    auto both = [this](std::initializer_list<int> keys, const QString& icon, const QString& avatarIcon) {
        for (int key : keys) {
            m_PresenceIcons.insert(key, icon);
            m_AvatarPresenceIcons.insert(key, avatarIcon);
        }
    };
    both({0}, QString(), inactive);
    both({1}, pending, pending);
    both({2, 3}, inactive, inactive);
    both({4, 5, 7, 8}, away, away);
    both({6}, inactive, inCall);
    both({9, 10, 11, 12}, present, present);
    both({13}, busy, busy);
    both({14, 15}, busy, inMeeting);
    both({16, 17}, busy, inCall);
    both({18, 19, 20}, busy, busy);
    // Here the plain table has an icon of its own while the avatar shows busy. Id 22 is absent
    // from both tables, so its lookup gives an empty string.
    both({21}, dnd, busy);
    both({23, 24, 25, 27, 28, 30}, away, away);
    both({26, 29}, busy, busy);
    m_AvatarPresenceIcons.insert(31, QString());

    m_BlfIcons.insert(1, QStringLiteral("qrc:/windows/Rallin/blf_offline.png"));
    m_BlfIcons.insert(2, QStringLiteral("qrc:/windows/Rallin/blf_available.png"));
    m_BlfIcons.insert(3, QStringLiteral("qrc:/windows/Rallin/blf_ringing.png"));
    // States 3 and 4 share the ringing icon; a state outside 1 to 5 gets an empty path.
    m_BlfIcons.insert(4, QStringLiteral("qrc:/windows/Rallin/blf_ringing.png"));
    m_BlfIcons.insert(5, QStringLiteral("qrc:/windows/Rallin/blf_incall.png"));

    m_DayChangeUpdateTimer = new QTimer(this);
    // Direct connections run in the order they were made, so dayChanged goes out before the timer
    // is armed again.
    ULM_CONNECT(m_DayChangeUpdateTimer, &QTimer::timeout, this, &QmlHelper::dayChanged);
    ULM_CONNECT(m_DayChangeUpdateTimer, &QTimer::timeout, this, &QmlHelper::startDayChangeTimer);
    startDayChangeTimer();
}

void QmlHelper::setClock(Clock clock)
{
    s_Clock = std::move(clock);
}

// At 23:59:00 this gives 60000 ms. Measuring to the real start of the day, instead of adding 24
// hours, stays right on days of 23 or 25 hours when the clocks change.
qint64 QmlHelper::msecsToNextMidnight(const QDateTime& now)
{
    const auto startOf = [&now](const QDate& day) {
        return now.timeSpec() == Qt::TimeZone ? day.startOfDay(now.timeZone())
                                              : day.startOfDay(now.timeSpec(), now.offsetFromUtc());
    };
    // A day that starts before `now` (only with odd zone data) gives way to the one after it; an
    // unusable clock waits a minute and asks again, so the timer never spins.
    constexpr qint64 kRetry = 60 * 1000;
    const QDate tomorrow = now.date().addDays(1);
    for (const QDate& day : {tomorrow, tomorrow.addDays(1)}) {
        // An invalid time makes msecsTo return 0, which fails the test below for both days and
        // leads to the one-minute retry.
        const qint64 interval = now.msecsTo(startOf(day));
        if (interval > 0)
            return interval;
    }
    return kRetry;
}

void QmlHelper::startDayChangeTimer()
{
    TESSEL_ASSERT_RETURN(m_DayChangeUpdateTimer);
    const qint64 interval = msecsToNextMidnight(s_Clock ? s_Clock() : QDateTime::currentDateTime());
    qCInfo(appUi).noquote() << "Day change update timer started to time in msecs :" << interval;
    // The interval spans about two days at most, far below the 24.8 days that fit an int of
    // milliseconds. Starting a running timer replaces its interval.
    m_DayChangeUpdateTimer->start(static_cast<int>(interval));
}

QString QmlHelper::getPresenceIcon(int id)
{
    return m_PresenceIcons.value(id);
}

QString QmlHelper::getAvatarPresenceIcon(int id)
{
    return m_AvatarPresenceIcons.value(id);
}

QString QmlHelper::getBlfIcon(int state)
{
    return m_BlfIcons.value(state);
}

QColor QmlHelper::getSaturatedColor(QColor color, double saturationFactor)
{
    int hue, saturation, value, alpha;
    color.getHsv(&hue, &saturation, &value, &alpha);
    // With a factor of 1.5 a saturation of 100 becomes 150, while 200 would give 300 and is capped
    // at 255, the top of the range fromHsv takes.
    const int newSaturation = qMin(255, static_cast<int>(saturationFactor * saturation));
    return QColor::fromHsv(hue, newSaturation, value, alpha);
}

QString QmlHelper::getCallNumberPrefix(QVariant contact)
{
    const Ulm::Contacts::IContact* c = asContact(contact.value<QObject*>());
    if (!c)
        return QString();
    // Each label ends in a blank so that the number can follow directly; other kinds get no
    // prefix.
    switch (c->getCurrentCallNumberKind()) {
    case Ulm::Contacts::IContact::WorkPhone: return tr("Work:") + QLatin1Char(' ');
    case Ulm::Contacts::IContact::MobilePhone: return tr("Mobile:") + QLatin1Char(' ');
    case Ulm::Contacts::IContact::HomePhone: return tr("Home:") + QLatin1Char(' ');
    case Ulm::Contacts::IContact::Extension: return tr("Extension:") + QLatin1Char(' ');
    case Ulm::Contacts::IContact::Pager: return tr("Pager:") + QLatin1Char(' ');
    case Ulm::Contacts::IContact::ConferencePhone: return tr("Conference:") + QLatin1Char(' ');
    default: return QString();
    }
}

// The lists are tested in a fixed order, so a name found in two of them takes the first match:
// unavailable, then private, then anonymous. The first two compare case-sensitively, the third
// does not.
QString QmlHelper::nameToDisplay(const QString& name, const Ulm::Configuration::Config* config)
{
    if (!config || name.isEmpty())
        return tr("Unavailable");
    if (config->value(kUnavailableNamesKey).toStringList().contains(name, Qt::CaseSensitive))
        return tr("Unavailable");
    if (config->value(kPrivateNamesKey).toStringList().contains(name, Qt::CaseSensitive))
        return tr("Private");
    // A name from this list that matches neither spelling below falls through and is returned as
    // it came.
    if (config->value(kAnonymousNamesKey).toStringList().contains(name, Qt::CaseInsensitive)) {
        if (name.compare(QLatin1String("anonymous"), Qt::CaseInsensitive) == 0)
            return tr("Anonymous");
        if (name.compare(QLatin1String("anonymous unavailable"), Qt::CaseInsensitive) == 0)
            return tr("Anonymous Unavailable");
    }
    return name;
}

QString QmlHelper::getNameToDisplay(QString name)
{
    const auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    const Ulm::Client* client = application ? application->client() : nullptr;
    // Without an application or client the configuration is null, and nameToDisplay then answers
    // "Unavailable" even for a real name.
    return nameToDisplay(name, client ? client->getConfig() : nullptr);
}

bool QmlHelper::isOwnContact(QObject* contact)
{
    const Ulm::Contacts::IContact* c = asContact(contact);
    QObject* contactObject = contact;
    // A mismatch is logged and nothing more: an object that is not a contact leaves the cast null,
    // and the method returns false. A null contact equals the null cast, so it returns false
    // without the message.
    if (contactObject != c)
        qCCritical(appUlm).noquote() << "contactObject == contact failed";
    return c && c->isOwnContact();
}

QString QmlHelper::getSenderSimpleName(QObject* contact)
{
    const Ulm::Contacts::IContact* c = asContact(contact);
    QObject* contactObject = contact;
    if (contactObject != c)
        qCCritical(appUlm).noquote() << "contactObject == contact failed";
    if (!c)
        return QString();
    if (c->isOwnContact())
        return tr("You");

    static const QRegularExpression trailingComma(QStringLiteral(",\\s*$"));
    // The first non-empty source wins: first name, nickname, last name, display name. A display
    // name of "Smith, John" shortens to "Smith," and then loses the comma.
    QString name = firstWord(c->getFirstName());
    if (name.isEmpty())
        name = c->getNickName();
    if (name.isEmpty())
        name = c->getLastName();
    if (name.isEmpty())
        name = firstWord(c->getDisplayName()).remove(trailingComma);
    // Escaped, since a character such as < in a contact's name would otherwise be read as markup
    // when shown as rich text.
    return name.toHtmlEscaped();
}

QString QmlHelper::getMessagePreview(QString senderName, QString msg)
{
    // Nothing is put between the two, so a separator has to be part of the sender name: "Anna: "
    // and "Hi" give "Anna: Hi".
    return senderName.isEmpty() ? msg : senderName + msg;
}

// Covers a pair of built-in groups whose ids follow each other: firstId gets the first text and
// firstId + 1 the second. Changing the ids in IGroup so that they are no longer neighbours would
// mislabel them.
static QString groupText(const QVariant& groupVar, int firstId, const QString& firstText, const QString& secondText)
{
    const auto* group = qobject_cast<Ulm::Contacts::IGroup*>(groupVar.value<QObject*>());
    if (!group)
        return QString();
    if (group->getId() == firstId)
        return firstText;
    if (group->getId() == firstId + 1)
        return secondText;
    return group->getName();
}

QString QmlHelper::getGroupName(QVariant groupVar)
{
    return groupText(groupVar, Ulm::Contacts::IGroup::MyContactsGroupId, tr("My Contacts"), tr("Favorites"));
}

QString QmlHelper::getParticipantListHeaderName(QVariant groupVar)
{
    return groupText(groupVar, Ulm::Contacts::IGroup::PendingGroupId, tr("Pending"), tr("Joined"));
}

bool QmlHelper::isVorra(QString)
{
    return false;
}

bool QmlHelper::isAdhoc(QString)
{
    return false;
}

QString QmlHelper::getTooltip(int actionId, QObject* prov)
{
    return Utils::ActionsHelper::getActionText(static_cast<Ulm::Actions::Action::Id>(actionId),
                                               qobject_cast<Ulm::Actions::Provider*>(prov), false);
}

QString QmlHelper::getDecoratedMuteShortcutString()
{
    const QString sequence =
        Utils::KeyboardShortcuts::getShortcut(Utils::KeyboardShortcuts::sMute).toString(QKeySequence::NativeText);
    // The leading blank and the brackets let the result be appended to a label: Ctrl+M would give
    // " (Ctrl+M)", and a missing shortcut adds nothing.
    return sequence.isEmpty() ? QString() : tr(" (%1)").arg(sequence);
}

QString QmlHelper::standardKeyToString(QKeySequence::StandardKey key)
{
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

QString QmlHelper::getTranslatedSmileyDescription(QVariant smileyType)
{
    using Smileys = Ulm::Models::Smileys;
    static const int registered = qRegisterMetaType<Smileys::SmileyType>();
    Q_UNUSED(registered);

    // The order has to follow the values of SmileyType, counted from 1: value 3 reads index 2, the
    // wink. QT_TR_NOOP marks the texts for translation, and tr() below translates the chosen one
    // at the time of the call, so a language change takes effect.
    static const char* const descriptions[] = {
        QT_TR_NOOP("Happy, Smile smiley"), QT_TR_NOOP("Sad smiley"), QT_TR_NOOP("Wink smiley"),
        QT_TR_NOOP("Big grin smiley"), QT_TR_NOOP("Confused smiley"), QT_TR_NOOP("Blushing, Embarrassed smiley"),
        QT_TR_NOOP("Stick-out tongue smiley"), QT_TR_NOOP("Kiss, Red lips smiley"),
        QT_TR_NOOP("Shocked, Surprised smiley"), QT_TR_NOOP("Cool, Sunglasses smiley"), QT_TR_NOOP("Worried smiley"),
        QT_TR_NOOP("Devilish smiley"), QT_TR_NOOP("Crying smiley"), QT_TR_NOOP("Laughing smiley"),
        QT_TR_NOOP("Straight face, Disappointed smiley"), QT_TR_NOOP("Angel, Innocent smiley"),
        QT_TR_NOOP("Nerd smiley"), QT_TR_NOOP("Sleepy smiley"), QT_TR_NOOP("Rolling eyes smiley"),
        QT_TR_NOOP("Sick, Berk smiley"), QT_TR_NOOP("Shhh! no speak, lips sealed smiley"),
        QT_TR_NOOP("Rose, Flower smiley"), QT_TR_NOOP("Cup of coffee smiley"), QT_TR_NOOP("Drink, Cocktail smiley"),
        QT_TR_NOOP("Idea (light bulb) smiley"), QT_TR_NOOP("Love struck, Heart smiley"), QT_TR_NOOP("Bomb smiley"),
        QT_TR_NOOP("Pouting face smiley"), QT_TR_NOOP("Relaxed smiley"), QT_TR_NOOP("Angry smiley"),
    };
    const int value = smileyType.toInt();
    if (value >= Smileys::Happy && value <= Smileys::Angry)
        return tr(descriptions[value - 1]);
    // The end of the lookup for a value it does not know.
    TESSEL_ASSERT_FAILED(false, Break);
    return QStringLiteral("Unknown smiley");
}

bool QmlHelper::checkResource(QString resource)
{
    const QString imageScheme = QStringLiteral("image://");
    if (resource.startsWith(imageScheme)) {
        const QString providerId = resource.mid(imageScheme.size()).section(QLatin1Char('/'), 0, 0);
        QQmlEngine* engine = Utils::SharedQmlEngineHelper::getSharedQmlEngine();
        return engine && engine->imageProvider(providerId);
    }
    // Dropping three characters turns "qrc:/a.png" into ":/a.png", the form in which QFile opens
    // resources.
    if (resource.startsWith(QLatin1String("qrc:/")))
        return QFile::exists(resource.mid(3));
    return QFile::exists(resource);
}

bool QmlHelper::comparePhoneNumbers(QString number1, QString number2)
{
    return Ulm::Utils::PhoneNumberParser::normalizePhoneNumber(number1)
        == Ulm::Utils::PhoneNumberParser::normalizePhoneNumber(number2);
}

QString QmlHelper::normalizePhoneNumber(QString number)
{
    return Ulm::Utils::PhoneNumberParser::normalizePhoneNumber(number);
}

int QmlHelper::getPhoneNumberMaxLength()
{
    return 64;
}

int QmlHelper::getURLMaxLength()
{
    return Ulm::Utils::URLUtilities::getURLMaxLength();
}

int QmlHelper::getPortMaxValue()
{
    return Ulm::Utils::URLUtilities::getPortMaxValue();
}

bool QmlHelper::isOSWindowsTen()
{
    return Ulm::Utils::SystemInfo::isOSWindowsTen();
}

QString QmlHelper::resolvePrivacyPolicyUrl(QString url)
{
    // The application is handed the local copy of the text, which comes back unchanged when the
    // application object is of another type.
    if (const auto* application = qobject_cast<Application*>(QCoreApplication::instance()))
        application->resolvePrivacyPolicyUrl(url);
    return url;
}

QString QmlHelper::applyFontIfMsgHasUnicodeEmojis(QString text)
{
    Ulm::Utils::UnicodeHelper::applyFontIfMsgHasUnicodeEmojis(text);
    return text;
}

QString QmlHelper::getHubTranslation(bool capitalized)
{
    return capitalized ? tr("Hub") : tr("hub");
}

QString QmlHelper::getUnsupportedFeatureText()
{
    return tr("This feature is not supported.");
}

QString QmlHelper::processConferoMentionsInMessage(QString, int, QFont, QColor, bool)
{
    return QString();
}

void QmlHelper::addMentionImageResource(QString, QString, QQuickItem*, QFont, double, QColor, QColor)
{
}

QString QmlHelper::getConferoMentionAllGuid()
{
    return QString();
}

} // namespace QML
