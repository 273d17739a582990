#pragma once

#include "ui/pc/Utils/Menu/ItemType.h"
#include "ui/pc/Utils/MenuBar/Context.h"
#include "ui/pc/Utils/MenuBar/ItemType.h"
#include "ui/pc/Utils/MenuBar/MenuBarLayout.h"
#include "ui/pc/Utils/MenuBar/WindowContext.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QVariant>

namespace Utils {

class AggregationEnabler;
class AggregationVoter;

namespace Menu {

class MenuModel;

// One entry of a menu: a command, a label, a separator or a sub-menu. QML binds its properties;
// the native adapter mirrors them into a QAction. Its enabled and visible state is not its own: it
// follows the item's enabler, into which every party with a say votes (the mirrored action, the
// sub-menu's summary, handlers, QML pages through their voters).
class MenuItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString iconSource READ iconSource NOTIFY iconSourceChanged)
    Q_PROPERTY(bool separator READ isSeparator NOTIFY isSeparatorChanged)
    Q_PROPERTY(bool checkable READ isCheckable NOTIFY isCheckableChanged)
    Q_PROPERTY(bool checked READ isChecked NOTIFY isCheckedChanged)
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool visible READ isVisible NOTIFY isVisibleChanged)
    Q_PROPERTY(QKeySequence shortcut READ getShortcut NOTIFY shortcutChanged)
    Q_PROPERTY(QString shortcutText READ shortcutText NOTIFY shortcutTextChanged)
    Q_PROPERTY(Utils::Menu::MenuModel* menuModel READ menuModel NOTIFY menuModelChanged)
    Q_PROPERTY(int itemType READ itemType NOTIFY itemTypeChanged)
    Q_PROPERTY(uint windowContext READ windowContext CONSTANT)
    Q_PROPERTY(uint visibilityContext READ visibilityContext CONSTANT)
    Q_PROPERTY(uint itemId READ itemId CONSTANT)

public:
    MenuItem(const QString& text, QObject* parent,
             MenuBar::WindowContext::Value windowContext = MenuBar::WindowContext::EAllContexts);
    ~MenuItem() override;

    // The item of one layout entry, owned by the model and of the model's window context (not
    // inserted). Groups, sub-layouts and invalid entries make no item: null, logged.
    static MenuItem* fromLayoutItem(const MenuBarLayout::Item& item, MenuModel* model);

    QString text() const { return m_Text; }
    QString iconSource() const { return m_IconSource; }
    bool isSeparator() const { return m_IsSeparator; }
    bool isCheckable() const { return m_IsCheckable; }
    bool isChecked() const { return m_IsChecked; }
    bool isEnabled() const { return m_IsEnabled; }
    bool isVisible() const { return m_IsVisible; }
    // The effective shortcut (none for a sub-menu), or the item's own one with ownShortcut.
    QKeySequence getShortcut(bool ownShortcut = false) const;
    QString shortcutText() const;
    MenuModel* menuModel() const { return m_MenuModel; }
    bool hasMenuModel() const { return m_HasMenuModel; }
    int itemType() const;
    MenuBar::WindowContext::Value windowContext() const { return m_WindowContext; }
    uint visibilityContext() const { return m_VisibilityContext; }
    uint itemId() const { return m_ItemId; }
    MenuBar::ItemType::Value getLayoutItemType() const { return m_Type; }
    Appearance::Value getAppearance() const { return m_Appearance; }
    MenuBar::Context::Value getContext() const { return m_Context; }
    QVariant data() const { return m_Data; }
    // Owners vote on the item directly through its enabler.
    AggregationEnabler* getAggregator() const { return m_Aggregator; }

    // What a layout entry makes of the item; set before the item is shown (QML reads them as
    // constants).
    void setLayoutItem(MenuBar::ItemType::Value type, uint itemId);
    void setAppearance(Appearance::Value appearance) { m_Appearance = appearance; }
    void setVisibilityContext(uint visibilityContext) { m_VisibilityContext = visibilityContext; }
    void setContext(MenuBar::Context::Value context) { m_Context = context; }

    // The sub-menu, made (owned by the item) when there is none or when force is set.
    MenuModel* getCreateMenuModel(bool force = false);
    void setMenuModel(MenuModel* model);
    // One voter per context object (a QML page), made on first request; null for a null context.
    AggregationVoter* getCreateVoter(QObject* context);

public slots:
    void setText(const QString& text);
    void setIconSource(const QString& iconSource);
    void setIsSeparator(bool isSeparator);
    void setIsCheckable(bool isCheckable);
    void setIsChecked(bool isChecked);
    void setShortcut(const QKeySequence& sequence);
    void setData(const QVariant& data) { m_Data = data; }
    void trigger();

signals:
    // Runs trigger() from the event loop (QML menus use it, so the menu closes first).
    void deferredTrigger();
    void triggered(bool checked = false);
    void aboutToBeDestroyed();
    void menuModelAboutToChange(Utils::Menu::MenuModel* oldModel, Utils::Menu::MenuModel* newModel);

    void textChanged(const QString& text);
    void iconSourceChanged(const QString& iconSource);
    void isSeparatorChanged(bool isSeparator);
    void isCheckableChanged(bool isCheckable);
    void isCheckedChanged(bool isChecked);
    void isEnabledChanged(bool isEnabled);
    void isVisibleChanged(bool isVisible);
    void shortcutChanged(const QKeySequence& sequence);
    void shortcutTextChanged(const QString& sequence);
    void menuModelChanged(Utils::Menu::MenuModel* model);
    void itemTypeChanged(int type);

private slots:
    void setIsEnabled(bool isEnabled);
    void setIsVisible(bool isVisible);
    void onMenuModelDestroyed(QObject* model);

private:
    void notifyTypeChange(int typeBefore);

    MenuBar::ItemType::Value m_Type = MenuBar::ItemType::EInvalid;
    uint m_ItemId = 0x80000000u;
    Appearance::Value m_Appearance = Appearance::EEnabled;
    MenuBar::WindowContext::Value m_WindowContext;
    uint m_VisibilityContext = 0xFFFFFFFFu;
    MenuBar::Context::Value m_Context = MenuBar::Context::EInvalid;
    QString m_Text;
    QString m_IconSource;
    bool m_IsSeparator = false;
    bool m_IsCheckable = false;
    bool m_IsChecked = false;
    bool m_IsEnabled = true;
    bool m_IsVisible = true;
    QKeySequence m_Shortcut;
    QVariant m_Data;
    AggregationEnabler* m_Aggregator = nullptr;
    MenuModel* m_MenuModel = nullptr;
    bool m_HasMenuModel = false;
    QHash<QObject*, AggregationVoter*> m_Voters;
};

} // namespace Menu
} // namespace Utils

// Both classes complete wherever either header is included (their Qt properties and signals
// carry each other's pointers).
#include "ui/pc/Utils/Menu/MenuModel.h"
