/*
 * Fills the extensions section with a switch for each connector row of a model and keeps switch
 * and connector in step. Each item carries its connector in a dynamic property that connectorOf
 * reads back, so the texts and slots need no lookup table. A change of a switch runs through
 * extensionEnabledChanged to the connector; a change of a connector comes back through
 * connectorChanged, which finds the matching switch in the column. Model, column and session are
 * held in QPointers, so each may be deleted elsewhere first.
 */
#include "ui/pc/Utils/Settings/PageContentProviders/ExtensionsPageHandler.h"

#include "outside/ulm/ApiProvider/ConnectorData.h"
#include "outside/ulm/ApiProvider/Controller.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"
#include "ui/pc/Utils/Settings/SettingsPage.h"
#include "ui/pc/Utils/Settings/SettingsSection.h"

namespace Utils {
namespace Settings {
namespace {

using T = SettingsItemTextId;
using Ulm::ApiProvider::ConnectorData;

// The connector states that setState gets; a state other than 1 shows the switch as off.
constexpr int kEnabled = 1;
constexpr int kDisabled = 2;
constexpr int kConnectorModelId = 1;
const char* const kConnectorProperty = "connector";

// Gives null for a null object as well as for an item without the property, so callers need just
// one check.
ConnectorData* connectorOf(const QObject* object)
{
    return object ? qobject_cast<ConnectorData*>(object->property(kConnectorProperty).value<ConnectorData*>())
                  : nullptr;
}

} // namespace

ExtensionsPageHandler::ExtensionsPageHandler(QObject* parent)
    : PageContentProvider(parent)
{
    qRegisterMetaType<Ulm::ApiProvider::ConnectorData*>();
}

ExtensionsPageHandler::~ExtensionsPageHandler() = default;

void ExtensionsPageHandler::populateSection(SettingsSection* section, const SettingsConfig& config, QObject* parent)
{
    // Taken before the section check, so the session is remembered even when the section is
    // refused.
    m_SessionMgr = config.session();
    if (!section || section->getType() != SettingsSectionType::ManageExtensions)
        return;
    m_ExtensionsColumn = new SettingsItem(SettingsItemType::Column, this, T::None, parent);
    section->addItem(m_ExtensionsColumn.data());
    QAbstractItemModel* model = m_ConnectorModel.data();
    // A model given earlier through setConnectorModel wins. Otherwise the handler's parent has to
    // be the SettingsPage that knows the controller; with neither, the column stays empty.
    if (!model) {
        auto* page = qobject_cast<SettingsPage*>(this->parent());
        Ulm::ApiProvider::Controller* controller = page ? page->apiProviderController() : nullptr;
        model = controller ? controller->getModel(kConnectorModelId) : nullptr;
    }
    // The new column gets every connector of the model.
    setConnectorModel(model);
}

void ExtensionsPageHandler::setConnectorModel(QAbstractItemModel* model)
{
    // populateSection passes the same model again for a new column; a second rowsInserted
    // connection beside the old one would add each new row twice.
    if (m_ConnectorModel)
        disconnect(m_ConnectorModel.data(), nullptr, this, nullptr);
    m_ConnectorModel = model;
    if (!model)
        return;
    ULM_CONNECT(model, &QAbstractItemModel::rowsInserted, this, &ExtensionsPageHandler::extensionsAdded);
    // Rows already present send no rowsInserted, so they are added by hand: three rows give the
    // range 0 to 2. An empty model would give 0 to -1 and is skipped.
    if (m_ExtensionsColumn && model->rowCount() > 0)
        extensionsAdded(QModelIndex(), 0, model->rowCount() - 1);
}

// Takes the rows first to last, both included, from the top level of the model. The parent index
// is ignored, so the model has to be a flat list.
void ExtensionsPageHandler::extensionsAdded(const QModelIndex&, int first, int last)
{
    TESSEL_ASSERT_RETURN(m_ConnectorModel && m_ExtensionsColumn);
    QObject* parent = m_ExtensionsColumn->parent();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = m_ConnectorModel->index(row, 0);
        auto* connector = qobject_cast<ConnectorData*>(index.data(kConnectorRole).value<QObject*>());
        if (!connector)
            continue;
        ULM_CONNECT(connector, &ConnectorData::connectedChanged, this, &ExtensionsPageHandler::connectorChanged);
        ULM_CONNECT(connector, &ConnectorData::stateChanged, this, &ExtensionsPageHandler::connectorChanged);

        auto* extensionSwitch = new SettingsItem(SettingsItemType::SwitchWithColumn, this, T::ConnectorName, parent);
        // Set before onChanged is connected, so showing the initial state does not write back to
        // the connector.
        extensionSwitch->setOn(connector->state() == kEnabled);
        ULM_CONNECT(extensionSwitch, &SettingsItem::onChanged, this, &ExtensionsPageHandler::extensionEnabledChanged);
        if (connector->isHub() && m_SessionMgr) {
            Ulm::Sessions::SessionManagerBase* session = m_SessionMgr.data();
            // The session is the receiver, so Qt drops the connection when the session is
            // destroyed and the captured pointer is not used after that.
            ULM_CONNECT(extensionSwitch, &SettingsItem::onChanged, session, [session](bool on) {
                if (on)
                    session->reloadHub();
            });
        }
        // Without this property getDescriptionText has no name to show and extensionEnabledChanged
        // has no connector to set.
        extensionSwitch->setProperty(kConnectorProperty, QVariant::fromValue(connector));
        m_ExtensionsColumn->addChildItem(extensionSwitch);

        for (T::Value id : {T::ConnectorConnected, T::ConnectorVendor, T::ConnectorDescription, T::ConnectorVersion}) {
            // The switch is the parent of its labels, so they are deleted with it.
            auto* label = new SettingsItem(SettingsItemType::Label, this, id, extensionSwitch);
            label->setProperty(kConnectorProperty, QVariant::fromValue(connector));
            extensionSwitch->addChildItem(label);
        }
    }
}

void ExtensionsPageHandler::extensionEnabledChanged(bool enabled)
{
    auto* item = qobject_cast<SettingsItem*>(sender());
    ConnectorData* connector = connectorOf(item);
    if (!connector)
        return;
    connector->setState(enabled ? kEnabled : kDisabled);
}

void ExtensionsPageHandler::connectorChanged()
{
    auto* connector = qobject_cast<ConnectorData*>(sender());
    if (!connector || !m_ExtensionsColumn)
        return;
    // The column can hold many connectors, but just the first switch carrying the sender is
    // refreshed, first its labels and then its on state.
    for (SettingsItem* item : m_ExtensionsColumn->childItems()) {
        if (connectorOf(item) != connector)
            continue;
        for (SettingsItem* child : item->childItems())
            emit child->descriptionChanged(getDescriptionText(*child, false));
        item->setOn(connector->state() == kEnabled);
        break;
    }
}

QString ExtensionsPageHandler::getDescriptionText(const SettingsItem& item, bool silent)
{
    ConnectorData* connector = connectorOf(&item);
    switch (item.getTextId()) {
    case T::None:
        return QString();
    case T::ConnectorName:
        return connector ? connector->name() : QString();
    case T::ConnectorConnected:
        if (!connector)
            return QString();
        return connector->isConnected() ? tr("Connected") : tr("Not connected");
    case T::ConnectorVendor:
        return connector ? connector->vendor() : QString();
    case T::ConnectorDescription:
        return connector ? connector->description() : QString();
    case T::ConnectorVersion:
        return connector ? connector->version() : QString();
    default:
        textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
        return QString();
    }
}

QString ExtensionsPageHandler::getErrorText(const SettingsItem& item, bool silent)
{
    if (item.getErrorTextId() != T::NoError)
        textIdAssertion(silent, Q_FUNC_INFO, item.getErrorTextId());
    return QString();
}

QString ExtensionsPageHandler::getText(const SettingsItem& item, bool silent)
{
    textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
    return QString();
}

bool ExtensionsPageHandler::setText(const SettingsItem& item, const QString&)
{
    textIdAssertion(false, Q_FUNC_INFO, item.getTextId());
    return false;
}

QStringList ExtensionsPageHandler::getValues(const SettingsItem& item, bool silent)
{
    textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
    return QStringList();
}

} // namespace Settings
} // namespace Utils
