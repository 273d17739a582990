#include "ui/pc/Utils/Settings/SettingsItem.h"

#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/EnumToString.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"
#include "ui/pc/Utils/Settings/PageContentProvider.h"

#include <QEvent>
#include <QMetaEnum>

namespace Utils {
namespace Settings {

SettingsItem::SettingsItem(SettingsItemType::Value type, PageContentProvider* provider,
                           SettingsItemTextId::Value textId, QObject* parent)
    : QObject(parent)
    , CTraceClassScope("AppLogger", QStringLiteral("SettingsItem_%1").arg(Utils::enumToString(type)))
    , m_Type(type)
    , m_ContentProvider(provider)
    , m_TextId(textId)
{
    Utils::LanguageChangeHelper::Subscribe(this);
    // A provider announces a new value or list through the row's own signals: the row then shows
    // the provider's value, not the entry the user picked before.
    connect(this, &SettingsItem::valueChanged, this, &SettingsItem::followProviderValue);
    connect(this, &SettingsItem::valuesChanged, this, [this] { followProviderValue(value(true)); });
}

SettingsItem::~SettingsItem()
{
    // Nested rows that are QObject children of this one die after this part of it: they must not
    // call back.
    for (SettingsItem* child : qAsConst(m_ChildItems))
        disconnect(child, nullptr, this, nullptr);
}

PageContentProvider* SettingsItem::contentProvider() const
{
    return m_ContentProvider.data();
}

bool SettingsItem::isActive() const
{
    return m_Active;
}

QString SettingsItem::description(bool silent) const
{
    return m_ContentProvider ? m_ContentProvider->getDescriptionText(*this, silent) : QString();
}

QString SettingsItem::getInactiveText() const
{
    return m_ContentProvider ? m_ContentProvider->getInactiveText(*this) : QString();
}

QString SettingsItem::errorText(bool silent) const
{
    if (!m_ContentProvider || m_ErrorTextId == SettingsItemTextId::NoError)
        return QString();
    return m_ContentProvider->getErrorText(*this, silent);
}

QString SettingsItem::value(bool silent) const
{
    return m_ContentProvider ? m_ContentProvider->getText(*this, silent) : QString();
}

QStringList SettingsItem::values(bool silent) const
{
    return m_ContentProvider ? m_ContentProvider->getValues(*this, silent) : QStringList();
}

QQmlListProperty<SettingsItem> SettingsItem::childItemsProperty()
{
    return QQmlListProperty<SettingsItem>(
        this, nullptr,
        [](QQmlListProperty<SettingsItem>* list) {
            return static_cast<SettingsItem*>(list->object)->m_ChildItems.size();
        },
        [](QQmlListProperty<SettingsItem>* list, int index) -> SettingsItem* {
            const auto& items = static_cast<SettingsItem*>(list->object)->m_ChildItems;
            return index >= 0 && index < items.size() ? items.at(index) : nullptr;
        });
}

void SettingsItem::addChildItem(SettingsItem* child)
{
    if (!child)
        return;
    m_ChildItems.append(child);
    m_ChildObjects.append(child);
    ULM_CONNECT(child, &QObject::destroyed, this, &SettingsItem::childItemDestroyed);
    emit childItemsChanged();
}

void SettingsItem::childItemDestroyed(QObject* child)
{
    // The row is half destroyed: it is found by its QObject address, kept when it was added.
    bool removed = false;
    for (int i = m_ChildObjects.size() - 1; i >= 0; --i) {
        if (m_ChildObjects.at(i) == child) {
            m_ChildObjects.removeAt(i);
            m_ChildItems.removeAt(i);
            removed = true;
        }
    }
    if (removed)
        emit childItemsChanged();
}

void SettingsItem::removeAllChildItems()
{
    while (!m_ChildItems.isEmpty()) {
        SettingsItem* last = m_ChildItems.last();
        const int before = m_ChildItems.size();
        delete last;
        // A child that was not connected (never expected) must not keep the loop going.
        if (m_ChildItems.size() == before) {
            m_ChildItems.removeLast();
            m_ChildObjects.removeLast();
        }
    }
    ULM_CHECK(m_ChildItems.isEmpty());
}

void SettingsItem::setEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    emit enabledChanged(enabled);
}

void SettingsItem::setDisabled(bool disabled)
{
    setEnabled(!disabled);
}

void SettingsItem::setReadOnly(bool readOnly)
{
    if (m_ReadOnly == readOnly)
        return;
    m_ReadOnly = readOnly;
    emit readOnlyChanged(readOnly);
}

void SettingsItem::setSwitchHidden(bool hidden)
{
    if (m_SwitchHidden == hidden)
        return;
    m_SwitchHidden = hidden;
    emit switchHiddenStatusChanged(hidden);
}

void SettingsItem::setLevel(int level)
{
    if (m_Level == level)
        return;
    m_Level = level;
    emit levelChanged(level);
}

void SettingsItem::setWaiting(bool waiting)
{
    if (m_Waiting == waiting)
        return;
    m_Waiting = waiting;
    emit waitingChanged(waiting);
}

void SettingsItem::setWidthRatio(double ratio)
{
    if (qFuzzyCompare(m_WidthRatio, ratio))
        return;
    m_WidthRatio = ratio;
    emit widthRatioChanged(ratio);
}

void SettingsItem::setUseErrorResetLink(bool use)
{
    if (m_UseErrorResetLink == use)
        return;
    m_UseErrorResetLink = use;
    emit useErrorResetLinkChanged(use);
}

void SettingsItem::setActive(bool active)
{
    if (m_Active == active)
        return;
    m_Active = active;
    emit activeChanged(active);
}

void SettingsItem::setEditedText(const QString& text)
{
    if (m_EditedText == text)
        return;
    m_EditedText = text;
    emit editedTextChanged();
}

void SettingsItem::setValidatorRegExp(const QRegExp& regExp)
{
    if (m_ValidatorRegExp == regExp)
        return;
    m_ValidatorRegExp = regExp;
    emit validatorRegExpChanged(regExp);
}

void SettingsItem::setShowColumnContentAlways(bool show)
{
    if (m_ShowColumnContentAlways == show)
        return;
    m_ShowColumnContentAlways = show;
    emit showColumnContentAlwaysChanged();
}

void SettingsItem::setTooltipText(const QString& text)
{
    if (m_TooltipText == text)
        return;
    m_TooltipText = text;
    emit tooltipTextChanged(text);
}

void SettingsItem::setValue(const QString& text)
{
    if (text == m_ValueCache)
        return;
    if (m_ContentProvider && m_ContentProvider->getText(*this, false) != text) {
        // Refused: nothing is kept or reported, and the control shows the provider's value again
        // (through the index; a value signal would read as a change of the value).
        if (!m_ContentProvider->setText(*this, text)) {
            showProviderValue();
            return;
        }
        // A drop-down entry that is a command (choosing a file) leaves the value as it was: the
        // control shows that value again and the entry can be chosen once more.
        const bool dropDown = m_Type == SettingsItemType::DropDown || m_Type == SettingsItemType::DropDownWithColumn;
        if (dropDown && value(true) != text) {
            showProviderValue();
            return;
        }
    }
    m_ValueCache = text;
    reportChange();
    emit valueChanged(text);
}

void SettingsItem::showProviderValue()
{
    m_CurrentIndex = -1;
    emit currentIndexChanged(-1);
}

void SettingsItem::followProviderValue(const QString& text)
{
    m_ValueCache = text;
    if (m_CurrentIndex == -1)
        return;
    m_CurrentIndex = -1;
    emit currentIndexChanged(-1);
}

void SettingsItem::setOn(bool on)
{
    if (m_On == on)
        return;
    m_On = on;
    reportChange();
    emit onChanged(on);
}

void SettingsItem::setCurrentIndex(int index)
{
    if (m_CurrentIndex == index)
        return;
    if (m_ContentProvider)
        m_ContentProvider->setIndex(*this, index);
    m_CurrentIndex = index;
    emit currentIndexChanged(index);
}

void SettingsItem::setErrorTextId(SettingsItemTextId::Value id)
{
    m_ErrorTextId = id;
    emit errorTextChanged(errorText(false));
}

void SettingsItem::reportChange()
{
    QString reported;
    if (m_Type == SettingsItemType::DropDown && m_ContentProvider) {
        const QString shown = m_ContentProvider->getText(*this, false);
        reported = m_TextId == SettingsItemTextId::Languages ? m_ContentProvider->getLanguageCode(shown) : shown;
    } else if (m_Type == SettingsItemType::SwitchWithColumn) {
        reported = m_On ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (reported.isEmpty())
        return;
    const char* key = QMetaEnum::fromType<SettingsItemTextId::Value>().valueToKey(m_TextId);
    emit settingsChanged(key ? QString::fromLatin1(key) : QString::number(m_TextId), reported);
}

void SettingsItem::activate()
{
    if (QObject* from = sender())
        disconnect(from, nullptr, this, nullptr);
    emit activated();
}

bool SettingsItem::event(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        emit descriptionChanged(description(true));
        emit inactiveTextChanged(getInactiveText());
        emit valuesChanged(values(true));
        emit valueChanged(value(true));
        emit errorTextChanged(errorText(true));
        emit tooltipTextChanged(m_TooltipText);
    }
    return QObject::event(event);
}

} // namespace Settings
} // namespace Utils
