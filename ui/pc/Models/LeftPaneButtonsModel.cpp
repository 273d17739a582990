/*
 * Turns provisioned positions into the left pane's rows and carries the open view from one run to
 * the next. The constructor fills m_Buttons through buildButtons and picks the starting view from
 * the stored name, the provisioned default or the first button, in that order. setLastActiveView
 * then records and announces each change, and the destructor writes the name back. Stored views
 * are matched by confName rather than by row, so reordering the buttons does not lose them.
 * LeftPaneButtonFilter is a proxy that can hide the hub row on top of this.
 */
#include "ui/pc/Models/LeftPaneButtonsModel.h"

#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/SettingKey.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Providers/BrandedImageProvider.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/libqml/utils/Style.h"

#include <algorithm>

namespace Models {

namespace {

// Read in buildButtons and written in the destructor: both sides must keep the same number, or the
// remembered view is lost at the next start.
constexpr int kLastActiveButtonUserKey = 7;
constexpr int kShowHubApplicationKey = 71;

// Numbers under which the configuration holds these values. The positions follow the rule given in
// buildButtons; the Allowed values are read as booleans and decide whether a button is considered
// at all.
enum ConfigKey : int {
    DefaultButton = 18,
    ContactsPosition = 20,
    CallsPosition = 22,
    MessagesPosition = 23,
    DialpadPosition = 24,
    DirectoryPosition = 25,
    HubPosition = 30,
    MessagesAllowed = 162,
    DirectoryAllowed = 192,
    HubAllowed = 461,
};

} // namespace

// Without a session manager there is no configuration, so the model stays empty and the last view
// keeps its defaults. buildButtons emits no model signals, which is fine here because no view can
// be attached during construction.
LeftPaneButtonsModel::LeftPaneButtonsModel(Ulm::Sessions::SessionManagerBase* sessionManager, QObject* parent)
    : QAbstractListModel(parent)
    , m_Config(sessionManager ? sessionManager->getConfiguration() : nullptr)
    , m_SessionManager(sessionManager)
{
    buildButtons();
    if (QML::Style* style = QML::Style::instance())
        ULM_CONNECT(style, &QML::Style::colorsChanged, this, &LeftPaneButtonsModel::updateIconColors);
}

LeftPaneButtonsModel::~LeftPaneButtonsModel()
{
    // The guarded pointer is null once the session manager is destroyed. The user's database is
    // reached through it, so nothing can be stored after that.
    if (!m_SessionManager)
        return;
    // A view without a button of its own (the settings) leaves the last button's view stored.
    QString name = buttonName(m_LastActiveView, m_LastActiveIndex);
    if (name.isEmpty())
        name = m_LastButtonName;
    Ulm::Setting::Settings(0, m_SessionManager->getUserLocalDataDb())
        .setValue(Ulm::Setting::UserKey(kLastActiveButtonUserKey), name);
}

// Type and index must both match, because up to four web buttons share the type Web. An empty
// result tells the callers that the view has no button.
QString LeftPaneButtonsModel::buttonName(int type, int index) const
{
    for (const LeftPaneButton& button : m_Buttons) {
        if (button.type == type && button.index == index)
            return button.confName;
    }
    return QString();
}

void LeftPaneButtonsModel::buildButtons()
{
    if (!m_Config)
        return;
    // Counts automatic places only. With contacts at 0, messages at 1 and calls at 0, contacts
    // gets 1, messages keeps its own 1 and calls gets 2.
    int counter = 1;
    // -1: no such button; 0: the next automatic place; anything else: the place itself.
    const auto add = [&](ActiveViewType type, int positionKey, const QString& name, int index) {
        bool ok = false;
        int position = m_Config->value(positionKey).toInt(&ok);
        if (!ok)
            position = 0; // a value not provisioned takes the next place
        // Leaves before the counter moves, so a button that is switched off does not use up an
        // automatic place.
        if (position == -1)
            return;
        if (position == 0)
            position = counter++;
        m_Buttons.append(LeftPaneButton{type, position, name, index});
    };
    add(Contacts, ContactsPosition, QStringLiteral("contacts"), 0);
    if (m_Config->value(MessagesAllowed).toBool())
        add(ChatHistory, MessagesPosition, QStringLiteral("chat-history"), 0);
    add(CallHistory, CallsPosition, QStringLiteral("history"), 0);
    add(Dialpad, DialpadPosition, QStringLiteral("dialpad"), 0);
    if (m_Config->value(DirectoryAllowed).toBool())
        add(Directory, DirectoryPosition, QStringLiteral("directory"), 0);
    // The loop number is kept as the button's index; it later tells the web buttons apart and
    // selects their icon.
    for (int i = 0; i < 4; ++i) {
        if (m_Config->value(Ulm::Configuration::Config::getWebButtonEnabledKey(i)).toBool())
            add(Web, Ulm::Configuration::Config::getLeftPaneWebButtonKey(i),
                Ulm::Configuration::Config::getWebButtonConfName(i), i);
    }
    if (m_Config->value(HubAllowed).toBool())
        add(Hub, HubPosition, QStringLiteral("hub-button"), 0);
    // An automatic place can equal a provisioned one. The stable sort then keeps the order of the
    // add calls above, so the result does not vary between runs.
    std::stable_sort(m_Buttons.begin(), m_Buttons.end(),
                     [](const LeftPaneButton& a, const LeftPaneButton& b) { return a.position < b.position; });
    if (m_Buttons.isEmpty())
        return;

    QString name;
    if (m_SessionManager)
        name = Ulm::Setting::Settings(0, m_SessionManager->getUserLocalDataDb())
                   .value(Ulm::Setting::UserKey(kLastActiveButtonUserKey), QString())
                   .toString();
    // The provisioned default counts only while the user has no stored name, as on a first start.
    if (name.isEmpty())
        name = m_Config->value(DefaultButton).toString();
    const auto named = [&](const QString& n) {
        return std::find_if(m_Buttons.cbegin(), m_Buttons.cend(),
                            [&](const LeftPaneButton& b) { return b.confName == n; });
    };
    // Configuration may have removed the named button since the last run. Falling back to the
    // first one guarantees that the lookups below find a real button.
    if (named(name) == m_Buttons.cend()) {
        if (!name.isEmpty())
            qCInfo(appUi).noquote() << "The last active button is no longer offered: " + name;
        name = m_Buttons.first().confName;
    }
    m_LastActiveView = confNameToButtonType(name);
    m_LastActiveIndex = confNameToButtonIndex(name);
    m_LastButtonName = buttonName(m_LastActiveView, m_LastActiveIndex);
}

int LeftPaneButtonsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Buttons.size();
}

// Web icons are numbered from one, with the number left out for the first: index 0 gives extapp,
// index 2 gives extapp3. A type without an icon gives an empty path, which data passes on without
// a prefix.
QString LeftPaneButtonsModel::iconPath(ActiveViewType type, int index)
{
    switch (type) {
    case ConferoHome:
    case ChatHistory:
        return QStringLiteral("windows/AppNav/history_chat");
    case Contacts:
        return QStringLiteral("windows/AppNav/contacts");
    case CallHistory:
        return QStringLiteral("windows/AppNav/history_call");
    case Dialpad:
        return QStringLiteral("windows/AppNav/dialpad");
    case Directory:
        return QStringLiteral("windows/AppNav/directory");
    case Web:
        return index == 0 ? QStringLiteral("windows/AppNav/extapp")
                          : QStringLiteral("windows/AppNav/extapp%1").arg(index + 1);
    case Hub:
        return QStringLiteral("windows/AppNav/hub");
    default:
        return QString();
    }
}

QVariant LeftPaneButtonsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_Buttons.size())
        return QVariant();
    const LeftPaneButton& button = m_Buttons.at(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        const QString path = iconPath(button.type, button.index);
        if (path.isEmpty())
            return QString();
        Providers::BrandedImageProvider* images = Providers::BrandedImageProvider::instance();
        return (images ? images->pathPrefix() : QString()) + path;
    }
    case Qt::ToolTipRole:
        return getToolTip(button.type);
    case ButtonTypeRole:
        return int(button.type);
    case PositionRole:
        return button.position;
    case ButtonIndexRole:
        return button.index;
    default:
        return QVariant();
    }
}

// The base roles stay in the map, since QML reaches the icon path and the tooltip through their
// standard names.
QHash<int, QByteArray> LeftPaneButtonsModel::roleNames() const
{
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles.insert(ButtonTypeRole, QByteArrayLiteral("buttonType"));
    roles.insert(ButtonIndexRole, QByteArrayLiteral("buttonIndex"));
    return roles;
}

// The view is recorded even when it has no button, but m_LastButtonName moves only for one that
// has. Going from Dialpad to Settings therefore still stores "dialpad" at the end. The signal is
// emitted on every call, also when the view is unchanged.
void LeftPaneButtonsModel::setLastActiveView(ActiveViewType type, int index)
{
    m_LastActiveView = type;
    m_LastActiveIndex = index;
    const QString name = buttonName(type, index);
    if (!name.isEmpty())
        m_LastButtonName = name;
    emit activeViewChanged(type);
}

void LeftPaneButtonsModel::setLastActiveView(ActiveViewType type)
{
    setLastActiveView(type, 0);
}

QString LeftPaneButtonsModel::getToolTip(ActiveViewType button) const
{
    switch (button) {
    case ConferoHome:
    case ChatHistory:
        return tr("Messages");
    case Contacts:
        return tr("Contacts");
    case CallHistory:
        return tr("Calls");
    case Dialpad:
        return tr("Dialpad");
    case Directory:
        return tr("Directory");
    case Settings:
        return tr("Options");
    default:
        return QString();
    }
}

QString LeftPaneButtonsModel::getConfDefaultButtonAsString() const
{
    return m_Config ? m_Config->value(DefaultButton).toString() : QString();
}

// Unknown names give Contacts here and 0 in confNameToButtonIndex. The two are used as a pair, so
// their fallbacks have to describe the same button.
int LeftPaneButtonsModel::confNameToButtonType(const QString& configName) const
{
    for (const LeftPaneButton& button : m_Buttons)
        if (button.confName == configName)
            return button.type;
    return Contacts;
}

int LeftPaneButtonsModel::confNameToButtonIndex(const QString& configName) const
{
    for (const LeftPaneButton& button : m_Buttons)
        if (button.confName == configName)
            return button.index;
    return 0;
}

bool LeftPaneButtonsModel::hasButton(int type) const
{
    return std::any_of(m_Buttons.cbegin(), m_Buttons.cend(), [type](const LeftPaneButton& b) { return b.type == type; });
}

QList<int> LeftPaneButtonsModel::buttonTypes() const
{
    QList<int> types;
    for (const LeftPaneButton& button : m_Buttons)
        types << button.type;
    return types;
}

// These buttons get no configuration name, so buttonName returns an empty string for them and
// m_LastButtonName is left as it was.
void LeftPaneButtonsModel::setButtonTypes(const QList<int>& types)
{
    beginResetModel();
    m_Buttons.clear();
    int position = 1;
    for (int type : types)
        m_Buttons.append(LeftPaneButton{static_cast<ActiveViewType>(type), position++, QString(), 0});
    endResetModel();
}

void LeftPaneButtonsModel::updateIconColors()
{
    emit layoutChanged();
}

LeftPaneButtonFilter::LeftPaneButtonFilter(Ulm::Configuration::Config* config, QObject* parent)
    : QSortFilterProxyModel(parent), m_Config(config), m_AppSettings(new Ulm::Setting::Settings(1, nullptr))
{
    setDynamicSortFilter(true);
}

LeftPaneButtonFilter::~LeftPaneButtonFilter() = default;

// Rows other than the hub pass at once. The hub needs both the provisioned permission and the
// user's switch, which counts as on until it has been stored. Neither value is watched here, so a
// change shows only after the filter runs again.
bool LeftPaneButtonFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = sourceModel() ? sourceModel()->index(sourceRow, 0, sourceParent) : QModelIndex();
    if (index.data(LeftPaneButtonsModel::ButtonTypeRole).toInt() != LeftPaneButtonsModel::Hub)
        return true;
    return m_Config && m_Config->value(HubAllowed).toBool()
           && m_AppSettings->value(Ulm::Setting::ApplicationKey(kShowHubApplicationKey), true).toBool();
}

} // namespace Models
