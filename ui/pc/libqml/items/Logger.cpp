/*
 * Decides which QML messages are logged and turns them, and whole objects, into text. A message
 * goes through isEnabled and encode; an object goes through toJson, which has toMap walk its
 * properties recursively, with enumToString naming enumeration values and toLoggable hashing
 * secrets in URLs. Warnings of the shared engine take a path of their own and are emitted once for
 * each distinct text.
 */
#include "ui/pc/libqml/items/Logger.h"

#include "outside/hx2/Backtrace.h"
#include "outside/ulm/Logging/Logger.h"
#include "outside/ulm/Setting/SettingKey.h"
#include "outside/ulm/Utils/HashedHex.h"
#include "outside/ulm/Utils/JsonBuilder.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QQmlEngine>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace QML {
namespace {

constexpr int kSettingBasicLogging = 48;
constexpr int kSettingAdvancedLogging = 49;
constexpr int kMaxDepth = 5;

// Every warning text of the QML engines reported so far in this process (GUI thread only).
QStringList& seenWarnings()
{
    static QStringList seen;
    return seen;
}

// Query items whose values are secrets.
bool isSecretKey(const QString& key)
{
    // Compared as whole names without regard to case, so "Token" matches.
    static const QStringList secrets{QStringLiteral("pwd"), QStringLiteral("password"),
                                     QStringLiteral("hublogintoken"), QStringLiteral("token")};
    return std::any_of(secrets.cbegin(), secrets.cend(),
                       [&key](const QString& secret) { return key.compare(secret, Qt::CaseInsensitive) == 0; });
}

// A surrogate without its partner cannot be written as UTF-8; it becomes U+FFFD.
QString withoutLoneSurrogates(const QString& text)
{
    QString result = text;
    const int size = result.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = result.at(i);
        // A proper pair is stepped over as a unit, so D83D followed by DE00 stays, while D83D
        // alone is replaced. Replacement is one for one, which keeps size valid.
        if (c.isHighSurrogate() && i + 1 < size && result.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            result[i] = QChar::ReplacementCharacter;
    }
    return result;
}

// The object a value points to, for pointers to QObject and values that convert to one.
QObject* objectOf(const QVariant& value)
{
    const int type = value.userType();
    if (type == QMetaType::QObjectStar || (QMetaType::typeFlags(type) & QMetaType::PointerToQObject)
        || value.canConvert<QObject*>())
        return value.value<QObject*>();
    return nullptr;
}

QString pointerText(const QObject* object)
{
    // Padded to at least eight hexadecimal digits: 0x1a2b becomes 0x00001a2b, and longer addresses
    // are not cut.
    return QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(object), 8, 16, QLatin1Char('0'));
}

} // namespace

const QString& Logger::lineMarker()
{
    static const QString marker = QString::fromLatin1("5SKawX38bP");
    return marker;
}

// The parent argument is ignored, so no QObject parent deletes this object. Both setting values
// belong to it and go in the destructor.
Logger::Logger(QObject*)
    : QObject(nullptr)
    , m_BasicLogging(new Ulm::Utils::SettingsValueBool(Ulm::Setting::ApplicationKey(kSettingBasicLogging), true,
                                                       nullptr))
    , m_AdvancedLogging(new Ulm::Utils::SettingsValueBool(Ulm::Setting::ApplicationKey(kSettingAdvancedLogging),
                                                          false, nullptr))
{
    QQmlEngine* engine = Utils::SharedQmlEngineHelper::getSharedQmlEngine();
    ULM_CONNECT(engine, &QQmlEngine::warnings, this, &Logger::onQmlWarnings);
}

Logger::~Logger()
{
    delete m_BasicLogging;
    delete m_AdvancedLogging;
}

void Logger::onQmlWarnings(const QList<QQmlError>& warnings)
{
    QStringList& seen = seenWarnings();
    for (const QQmlError& warning : warnings) {
        const QString text = warning.toString();
        // The text includes the file and line, so the same message from another line is reported
        // again. The list outlives this object: a new Logger does not repeat old warnings.
        if (seen.contains(text))
            continue;
        seen << text;
        emit qmlWarningMessageAdded(text);
    }
}

void Logger::stackTrace()
{
    do_backtrace();
}

// A level passes when it is at least as severe as the configured one (its value is not greater);
// 0 is off, 256 and 65535 pass everything. Nothing is cached: the switch and the core are asked at
// every call.
bool Logger::isEnabled(Level level) const
{
    if (!m_BasicLogging->getValue())
        return false;
    const int configured = Ulm::Logging::getLevel("QmlLogger");
    switch (configured) {
    case 0:
        return false;
    case 1:
    case 2:
    case 4:
    case 16:
    case 32:
    case 64:
        // With 16 configured, EWarning (4) passes and EDebug (32) does not.
        return static_cast<int>(level) <= configured;
    case 256:
    case 0xFFFF:
        return true;
    default:
        ULM_CHECK(false);
        return false;
    }
}

void Logger::jsLog(Level, QString)
{
}

// EWarning and "hi" give the marker followed directly by {"Level":4,"Message":"hi"}. JSON escapes
// line breaks in the message, so the record stays on one line.
QString Logger::encode(Level level, QString message)
{
    QJsonObject record;
    record.insert(QStringLiteral("Level"), static_cast<int>(level));
    record.insert(QStringLiteral("Message"), withoutLoneSurrogates(message));
    return lineMarker() + QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
}

QString Logger::enumToString(const QObject* item, const QString& propertyName)
{
    TESSEL_ASSERT_RETURN_VALUE(item, QString());
    const QMetaObject* meta = item->metaObject();
    const int index = meta->indexOfProperty(propertyName.toLatin1().constData());
    if (index < 0)
        return QString();
    const QMetaProperty property = meta->property(index);
    if (!property.isEnumType())
        return QString();
    const QMetaEnum enumerator = property.enumerator();
    if (!enumerator.name() || !*enumerator.name())
        return QString();
    // A value without a key of its own, such as a combination of flags, gives null here and ends
    // as "Scope::" with nothing after it. That is still not empty, so callers treat it as
    // enumeration text.
    const char* key = enumerator.valueToKey(property.read(item).toInt());
    return QStringLiteral("%1::%2").arg(QString::fromLatin1(enumerator.scope()),
                                        key ? QString::fromLatin1(key) : QString());
}

// Values other than a QUrl come back unchanged. In a URL, the password and the values of secret
// query items are replaced by their hash, while the keys stay readable.
QVariant Logger::toLoggable(QVariant property)
{
    if (property.userType() != QMetaType::QUrl)
        return property;
    QUrl url = property.toUrl();
    const QString password = url.password(QUrl::FullyDecoded);
    if (!password.isEmpty())
        url.setPassword(Ulm::Utils::toHashedHex(password), QUrl::DecodedMode);
    if (url.hasQuery()) {
        QUrlQuery query(url);
        QList<QPair<QString, QString>> items = query.queryItems(QUrl::PrettyDecoded);
        bool changed = false;
        for (QPair<QString, QString>& item : items) {
            if (isSecretKey(item.first)) {
                item.second = Ulm::Utils::toHashedHex(item.second);
                changed = true;
            }
        }
        // A query without secrets is not written back, so its original encoding is kept.
        if (changed) {
            query.setQueryItems(items);
            url.setQuery(query);
        }
    }
    return url;
}

QVariant Logger::toLoggable(QObject* item, QString propertyName)
{
    // The enumeration text is tried first, since the plain value would be logged as a bare number.
    // For a null item the text is empty and the next test returns an invalid value.
    const QString text = enumToString(item, propertyName);
    if (!text.isEmpty())
        return text;
    if (!item)
        return QVariant();
    return toLoggable(item->property(propertyName.toLatin1().constData()));
}

QString Logger::toJson(QObject* item, int deepness, bool forLogger)
{
    TESSEL_ASSERT_RETURN_VALUE(item, QString());
    // Only the upper bound is enforced: 9 becomes 5, while 0 or less still lists the object's own
    // properties, with the objects they hold as pointer texts.
    return Ulm::Utils::JsonBuilder(toMap(item, std::min(deepness, kMaxDepth), forLogger)).toString(true);
}

QString Logger::toJson(QObject* item, int deepness)
{
    return toJson(item, deepness, true);
}

QString Logger::toJson(QObject* item)
{
    return toJson(item, 3, true);
}

// Depth-bounded (at most five levels), so a cycle of objects ends as pointer texts.
QVariantMap Logger::toMap(QObject* item, int depth, bool forLogger)
{
    QStringList names;
    for (const QByteArray& name : item->dynamicPropertyNames())
        names << QString::fromLatin1(name);
    const QMetaObject* meta = item->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QString name = QString::fromLatin1(meta->property(i).name());
        // A class may redeclare a property of its base, and the name would then come up twice.
        if (!names.contains(name))
            names << name;
    }

    QVariantMap map;
    map.insert(QStringLiteral("__class__"), QString::fromLatin1(meta->className()));
    for (const QString& name : qAsConst(names)) {
        const QString enumText = enumToString(item, name);
        if (!enumText.isEmpty()) {
            map.insert(name, enumText);
            continue;
        }
        QVariant value = item->property(name.toLatin1().constData());
        // Without forLogger, URLs enter the map with their secrets readable, so text meant for a
        // log needs it set.
        if (forLogger)
            value = toLoggable(value);
        if (QObject* object = objectOf(value)) {
            // With depth 3 the item and two levels of objects below it are expanded. A parent is
            // never expanded, as that would lead back up the tree and list the siblings too. A
            // null object pointer does not get here and keeps its value.
            if (depth > 1 && name != QLatin1String("parent"))
                value = toMap(object, depth - 1, forLogger);
            else
                value = pointerText(object);
        }
        map.insert(name, value);
    }
    return map;
}

} // namespace QML
