#include "ui/pc/Utils/Settings/PageContentProviders/AMRSettingsPageHandler.h"

#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"
#include "ui/pc/Utils/Settings/SettingsSection.h"

namespace Utils {
namespace Settings {
namespace {

using T = SettingsItemTextId;

constexpr int kAdvanced = 126;
constexpr int kNBEnabled = 127;
constexpr int kNBPayload = 128;
constexpr int kNBPriority = 129;
constexpr int kWBEnabled = 138;
constexpr int kWBPayload = 139;
constexpr int kWBPriority = 140;

// The payload formats, in code order: code and label.
const QList<QPair<QString, QString>>& payloadFormats()
{
    static const QList<QPair<QString, QString>> formats = {
        {QStringLiteral("1"), QStringLiteral("Only octet aligned")},
        {QStringLiteral("2"), QStringLiteral("Only bandwidth efficient")},
        {QStringLiteral("3"), QStringLiteral("Both octet aligned and bandwidth efficient")}};
    return formats;
}

// The mode check boxes of a codec, highest mode first: the application key and the text id.
QList<QPair<int, T::Value>> nbModes()
{
    return {{137, T::AMR12_20}, {136, T::AMR10_20}, {135, T::AMR7_95}, {134, T::AMR7_40},
            {133, T::AMR6_70},  {132, T::AMR5_90},  {131, T::AMR5_15}, {130, T::AMR4_75}};
}

QList<QPair<int, T::Value>> wbModes()
{
    return {{149, T::AMR23_85}, {148, T::AMR23_05}, {147, T::AMR19_85}, {146, T::AMR18_25}, {145, T::AMR15_85},
            {144, T::AMR14_25}, {143, T::AMR12_65}, {142, T::AMR8_85},  {141, T::AMR6_60}};
}

Ulm::Setting::Settings applicationSettings()
{
    return Ulm::Setting::Settings(Ulm::Setting::SettingKey::Application, nullptr);
}

QString storedText(int applicationKey, const QString& defaultValue)
{
    return applicationSettings().value(Ulm::Setting::ApplicationKey(applicationKey), defaultValue, false, false).toString();
}

} // namespace

AMRSettingsPageHandler::AMRSettingsPageHandler(QObject* parent)
    : PageContentProvider(parent)
{
}

AMRSettingsPageHandler::~AMRSettingsPageHandler() = default;

Ulm::Data::UserLocalDataDb* AMRSettingsPageHandler::userLocalData() const
{
    return m_Session ? m_Session->getUserLocalDataDb() : nullptr;
}

void AMRSettingsPageHandler::populateSection(SettingsSection* section, const SettingsConfig& config, QObject* parent)
{
    m_Session = config.session();
    const SettingsSectionType::Value type = section ? section->getType() : SettingsSectionType::Invalid;
    TESSEL_ASSERT_RETURN(type == SettingsSectionType::AMRNB || type == SettingsSectionType::AMRWB);
    const bool nb = type == SettingsSectionType::AMRNB;
    const bool advanced =
        storedBool(applicationSettings().value(Ulm::Setting::ApplicationKey(kAdvanced), false, false, false), false);

    addCheckBox(section, nb ? T::AMRNB : T::AMRWB, nb ? kNBEnabled : kWBEnabled, parent);
    if (advanced)
        section->addItem(new SettingsItem(SettingsItemType::InputField, this, nb ? T::AMRNBPriority : T::AMRWBPriority,
                                          parent));
    auto* payload =
        new SettingsItem(SettingsItemType::DropDown, this, nb ? T::AMRNBPayloadType : T::AMRWBPayloadType, parent);
    if (nb)
        ULM_CONNECT(payload, &SettingsItem::valueChanged, this, &AMRSettingsPageHandler::amrNBPayloadTypeChanged);
    else
        ULM_CONNECT(payload, &SettingsItem::valueChanged, this, &AMRSettingsPageHandler::amrWBPayloadTypeChanged);
    section->addItem(payload);

    Codec& codec = nb ? m_NB : m_WB;
    const QString storedCode = storedText(nb ? kNBPayload : kWBPayload, QStringLiteral("1"));
    codec.payloadTable.clear();
    codec.payloadLabels.clear();
    for (const auto& format : payloadFormats()) {
        codec.payloadTable.insert(format.second, format.first);
        codec.payloadLabels << format.second;
    }
    // A stored code that is none of the three leaves the label as it was (empty at first).
    for (auto it = codec.payloadTable.cbegin(); it != codec.payloadTable.cend(); ++it)
        if (it.value() == storedCode)
            codec.currentLabel = it.key();

    if (advanced) {
        for (const auto& mode : nb ? nbModes() : wbModes())
            addCheckBox(section, mode.second, mode.first, parent);
    }
}

void AMRSettingsPageHandler::addCheckBox(SettingsSection* section, SettingsItemTextId::Value textId,
                                         int applicationKey, QObject* parent)
{
    auto* item = new SettingsItem(SettingsItemType::Checkbox, this, textId, parent);
    bindSwitch(item, Ulm::Setting::ApplicationKey(applicationKey), false, userLocalData());
    section->addItem(item);
}

void AMRSettingsPageHandler::amrNBPayloadTypeChanged(const QString& amrNBPayloadType)
{
    payloadTypeChanged(m_NB, kNBPayload, amrNBPayloadType);
}

void AMRSettingsPageHandler::amrWBPayloadTypeChanged(const QString& amrWBPayloadType)
{
    payloadTypeChanged(m_WB, kWBPayload, amrWBPayloadType);
}

void AMRSettingsPageHandler::payloadTypeChanged(Codec& codec, int applicationKey, const QString& label)
{
    if (label != codec.currentLabel && codec.payloadTable.contains(label))
        codec.currentLabel = label;
    const QString code = codec.payloadTable.value(codec.currentLabel);
    // Without a chosen format (a stored code of none of the three, and a text that is no label)
    // the stored code stays as it is rather than becoming empty.
    if (!code.isEmpty() && code != storedText(applicationKey, QStringLiteral("1")))
        applicationSettings().setValue(Ulm::Setting::ApplicationKey(applicationKey), code);
}

QString AMRSettingsPageHandler::getDescriptionText(const SettingsItem& item, bool silent)
{
    switch (item.getTextId()) {
    case T::AMRNB: return tr("AMR-NB");
    case T::AMRWB: return tr("AMR-WB");
    case T::AMRNBPriority:
    case T::AMRWBPriority: return tr("Priority (0.9 to 0.1)");
    case T::AMRNBPayloadType:
    case T::AMRWBPayloadType: return QString();
    case T::AMR12_20: return tr("AMR_12.20 (Mode 7)");
    case T::AMR10_20: return tr("AMR_10.20 (Mode 6)");
    case T::AMR7_95: return tr("AMR_7.95 (Mode 5)");
    case T::AMR7_40: return tr("AMR_7.40 (Mode 4)");
    case T::AMR6_70: return tr("AMR_6.70 (Mode 3)");
    case T::AMR5_90: return tr("AMR_5.90 (Mode 2)");
    case T::AMR5_15: return tr("AMR_5.15 (Mode 1)");
    case T::AMR4_75: return tr("AMR_4.75 (Mode 0)");
    case T::AMR23_85: return tr("AMR_23.85 (Mode 8)");
    case T::AMR23_05: return tr("AMR_23.05 (Mode 7)");
    case T::AMR19_85: return tr("AMR_19.85 (Mode 6)");
    case T::AMR18_25: return tr("AMR_18.25 (Mode 5)");
    case T::AMR15_85: return tr("AMR_15.85 (Mode 4)");
    case T::AMR14_25: return tr("AMR_14.25 (Mode 3)");
    case T::AMR12_65: return tr("AMR_12.65 (Mode 2)");
    case T::AMR8_85: return tr("AMR_8.85 (Mode 1)");
    case T::AMR6_60: return tr("AMR_6.60 (Mode 0)");
    default:
        textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
        return QString();
    }
}

QString AMRSettingsPageHandler::getErrorText(const SettingsItem& item, bool silent)
{
    if (item.getErrorTextId() != T::NoError)
        textIdAssertion(silent, Q_FUNC_INFO, item.getErrorTextId());
    return QString();
}

QString AMRSettingsPageHandler::getText(const SettingsItem& item, bool silent)
{
    switch (item.getTextId()) {
    case T::AMRNB:
    case T::AMRWB:
        return QString();
    case T::AMRNBPriority:
        return storedText(kNBPriority, QString());
    case T::AMRWBPriority:
        return storedText(kWBPriority, QString());
    case T::AMRNBPayloadType:
    case T::AMRWBPayloadType: {
        const Codec& codec = item.getTextId() == T::AMRNBPayloadType ? m_NB : m_WB;
        if (codec.payloadTable.contains(codec.currentLabel))
            return codec.currentLabel;
        return codec.payloadTable.isEmpty() ? QString() : codec.payloadTable.firstKey();
    }
    default:
        textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
        return QString();
    }
}

bool AMRSettingsPageHandler::setText(const SettingsItem& item, const QString& text)
{
    switch (item.getTextId()) {
    case T::AMRNBPriority:
        applicationSettings().setValue(Ulm::Setting::ApplicationKey(kNBPriority), text);
        return true;
    case T::AMRWBPriority:
        applicationSettings().setValue(Ulm::Setting::ApplicationKey(kWBPriority), text);
        return true;
    case T::AMRNBPayloadType:
    case T::AMRWBPayloadType: {
        Codec& codec = item.getTextId() == T::AMRNBPayloadType ? m_NB : m_WB;
        if (!codec.payloadTable.contains(text))
            return false;
        codec.currentLabel = text;
        return true;
    }
    default:
        textIdAssertion(false, Q_FUNC_INFO, item.getTextId());
        return false;
    }
}

QStringList AMRSettingsPageHandler::getValues(const SettingsItem& item, bool silent)
{
    switch (item.getTextId()) {
    case T::AMRNBPayloadType:
        return m_NB.payloadLabels;
    case T::AMRWBPayloadType:
        return m_WB.payloadLabels;
    default:
        textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
        return QStringList();
    }
}

} // namespace Settings
} // namespace Utils
