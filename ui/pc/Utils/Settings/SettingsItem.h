#pragma once

#include "outside/hx2/Core/Logging/CTraceClassScope.h"
#include "ui/pc/Utils/Settings/SettingsEnums.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QRegExp>
#include <QStringList>
#include <QUrl>

namespace Utils {
namespace Settings {

class PageContentProvider;

// One row of the settings screens. The views choose its control by type and read and write its
// properties; every text it shows comes from its page handler, asked by text id on each read, so
// one handler serves all rows of a page and a language change only needs the change signals.
class SettingsItem : public QObject, public Hx::Core::Logging::CTraceClassScope {
    Q_OBJECT
    Q_PROPERTY(Utils::Settings::SettingsItemType::Value type READ getType CONSTANT)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool switchHidden READ isSwitchHidden WRITE setSwitchHidden NOTIFY switchHiddenStatusChanged)
    Q_PROPERTY(bool showSeperator READ showSeperator CONSTANT)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly NOTIFY readOnlyChanged)
    Q_PROPERTY(QString description READ getDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QString inactiveText READ getInactiveText NOTIFY inactiveTextChanged)
    Q_PROPERTY(QString tooltipText READ getTooltipText NOTIFY tooltipTextChanged)
    Q_PROPERTY(QString errorText READ getErrorText NOTIFY errorTextChanged)
    Q_PROPERTY(QString value READ getValue WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(int currentIndex READ getCurrentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(QString editedText READ getEditedText WRITE setEditedText NOTIFY editedTextChanged)
    Q_PROPERTY(bool on READ isOn WRITE setOn NOTIFY onChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QStringList values READ getValues NOTIFY valuesChanged)
    Q_PROPERTY(QQmlListProperty<Utils::Settings::SettingsItem> childItems READ childItemsProperty NOTIFY childItemsChanged)
    Q_PROPERTY(int level READ getLevel WRITE setLevel NOTIFY levelChanged)
    Q_PROPERTY(QRegExp validatorRegExp READ getValidatorRegExp WRITE setValidatorRegExp NOTIFY validatorRegExpChanged)
    Q_PROPERTY(bool waiting READ isWaiting WRITE setWaiting NOTIFY waitingChanged)
    Q_PROPERTY(double widthRatio READ getWidthRatio WRITE setWidthRatio NOTIFY widthRatioChanged)
    Q_PROPERTY(bool useErrorResetLink READ getUseErrorResetLink WRITE setUseErrorResetLink NOTIFY useErrorResetLinkChanged)
    Q_PROPERTY(Utils::Settings::SettingsItemTextId::Value textId READ getTextId CONSTANT)
    Q_PROPERTY(bool showColumnContentAlways READ getShowColumnContentAlways WRITE setShowColumnContentAlways
                   NOTIFY showColumnContentAlwaysChanged)

public:
    SettingsItem(SettingsItemType::Value type, PageContentProvider* provider, SettingsItemTextId::Value textId,
                 QObject* parent);
    ~SettingsItem() override;

    SettingsItemType::Value getType() const { return m_Type; }
    SettingsItemTextId::Value getTextId() const { return m_TextId; }
    SettingsItemTextId::Value getErrorTextId() const { return m_ErrorTextId; }
    PageContentProvider* contentProvider() const;

    bool isEnabled() const { return m_Enabled; }
    bool isSwitchHidden() const { return m_SwitchHidden; }
    bool showSeperator() const { return m_ShowSeperator; }
    // Set by the handler before a view shows the row.
    void setShowSeperator(bool show) { m_ShowSeperator = show; }
    bool isReadOnly() const { return m_ReadOnly; }
    bool isOn() const { return m_On; }
    virtual bool isActive() const;
    int getLevel() const { return m_Level; }
    QRegExp getValidatorRegExp() const { return m_ValidatorRegExp; }
    bool isWaiting() const { return m_Waiting; }
    double getWidthRatio() const { return m_WidthRatio; }
    bool getUseErrorResetLink() const { return m_UseErrorResetLink; }
    QString getEditedText() const { return m_EditedText; }
    QString getTooltipText() const { return m_TooltipText; }
    int getCurrentIndex() const { return m_CurrentIndex; }
    bool getShowColumnContentAlways() const { return m_ShowColumnContentAlways; }
    void setShowColumnContentAlways(bool show);
    void setTooltipText(const QString& text);

    // Texts read through the page handler; empty once it is gone.
    QString getDescription() const { return description(false); }
    QString getInactiveText() const;
    QString getErrorText() const { return errorText(false); }
    QString getValue() const { return value(false); }
    QStringList getValues() const { return values(false); }

    QList<SettingsItem*> childItems() const { return m_ChildItems; }
    QQmlListProperty<SettingsItem> childItemsProperty();
    // Appends a nested row (the same row may be added twice; callers do not).
    void addChildItem(SettingsItem* child);
    // Deletes the nested rows, last first.
    void removeAllChildItems();

signals:
    void clicked();
    void errorResetLinkClicked();
    void enabledChanged(bool enabled);
    void readOnlyChanged(bool isReadOnly);
    void descriptionChanged(const QString& description);
    void inactiveTextChanged(const QString& inactiveText);
    void tooltipTextChanged(const QString& helpText);
    void errorTextChanged(const QString& errorText);
    void valueChanged(const QString& value);
    void currentIndexChanged(int index);
    void editedTextChanged();
    void onChanged(bool on);
    void activeChanged(bool active);
    void valuesChanged(const QStringList& values);
    void childItemsChanged();
    void levelChanged(int level);
    void validatorRegExpChanged(const QRegExp& validatorRegExp);
    void waitingChanged(bool waiting);
    void widthRatioChanged(double widthRatio);
    void useErrorResetLinkChanged(bool useErrorResetLink);
    void openFileDialog(const QString& title, const QString& path, const QStringList& nameFilters);
    void fileSelected(const QUrl& fileUrl);
    void settingsChanged(const QString& setKey, const QString& value);
    void showColumnContentAlwaysChanged();
    void activated();
    void switchHiddenStatusChanged(bool isHidden);

public slots:
    void setEnabled(bool enabled);
    void setDisabled(bool disabled);
    void setReadOnly(bool readOnly);
    void setValue(const QString& value);
    void setCurrentIndex(int index);
    void setEditedText(const QString& text);
    void setOn(bool on);
    virtual void setActive(bool active);
    void setLevel(int level);
    void setErrorTextId(Utils::Settings::SettingsItemTextId::Value id);
    void setValidatorRegExp(const QRegExp& regExp);
    void setWaiting(bool waiting);
    void setWidthRatio(double ratio);
    void setUseErrorResetLink(bool use);
    // Cuts the connection from the signal's sender (a section's one-shot pointer at this row) and
    // tells the views to focus the row.
    void activate();
    void setSwitchHidden(bool hidden);
    void childItemDestroyed(QObject* child);

protected:
    bool event(QEvent* event) override;

private:
    QString description(bool silent) const;
    QString errorText(bool silent) const;
    QString value(bool silent) const;
    QStringList values(bool silent) const;
    void reportChange();
    // The provider announced a value or a new list: the cache takes the value and the index no
    // longer names the shown entry.
    void followProviderValue(const QString& text);
    // The control shows the provider's value again: the index names no entry.
    void showProviderValue();

    const SettingsItemType::Value m_Type;
    QPointer<PageContentProvider> m_ContentProvider;
    const SettingsItemTextId::Value m_TextId;
    SettingsItemTextId::Value m_ErrorTextId = SettingsItemTextId::NoError;
    bool m_Enabled = true;
    bool m_ReadOnly = false;
    bool m_On = false;
    bool m_Active = false;
    int m_Level = 0;
    QRegExp m_ValidatorRegExp{QStringLiteral(".*"), Qt::CaseSensitive, QRegExp::RegExp};
    bool m_Waiting = false;
    double m_WidthRatio = 1.0;
    bool m_UseErrorResetLink = false;
    QString m_EditedText;
    QList<SettingsItem*> m_ChildItems;
    // The same rows as QObjects, side by side with m_ChildItems, to find a row being destroyed.
    QList<QObject*> m_ChildObjects;
    QString m_ValueCache;
    QString m_TooltipText;
    int m_CurrentIndex = -1;
    bool m_ShowColumnContentAlways = false;
    bool m_SwitchHidden = false;
    bool m_ShowSeperator = true;
};

} // namespace Settings
} // namespace Utils
