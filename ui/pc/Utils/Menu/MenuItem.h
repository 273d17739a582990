#pragma once

#include "ui/pc/Utils/Menu/ItemType.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QAction;

namespace Utils {
namespace Menu {

class MenuModel;

// One entry of the QML and native menus. QML reads its properties; choosing it emits triggered(),
// QML asks for that with deferredTrigger() (run on a later turn of the event loop).
class MenuItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString iconSource READ iconSource NOTIFY iconSourceChanged)
    Q_PROPERTY(bool enabled READ isEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(bool visible READ isVisible NOTIFY isVisibleChanged)
    Q_PROPERTY(bool checkable READ isCheckable NOTIFY isCheckableChanged)
    Q_PROPERTY(bool checked READ isChecked NOTIFY isCheckedChanged)
    Q_PROPERTY(QString shortcut READ shortcut NOTIFY shortcutChanged)
    Q_PROPERTY(int itemType READ itemType NOTIFY itemTypeChanged)
    Q_PROPERTY(QObject* menuModel READ menuModelObject NOTIFY menuModelChanged)
    Q_PROPERTY(quint32 windowContext READ windowContext CONSTANT)
    Q_PROPERTY(quint32 visibilityContext READ visibilityContext NOTIFY visibilityContextChanged)

public:
    // windowContext -1: every window.
    MenuItem(const QString& text, QObject* parent, qint64 windowContext = -1);

    QString text() const { return m_Text; }
    void setText(const QString& text);
    QString iconSource() const { return m_IconSource; }
    void setIconSource(const QString& source);
    bool isEnabled() const { return m_Enabled; }
    void setIsEnabled(bool enabled);
    bool isVisible() const { return m_Visible; }
    void setIsVisible(bool visible);
    bool isCheckable() const { return m_Checkable; }
    void setIsCheckable(bool checkable);
    bool isChecked() const { return m_Checked; }
    void setIsChecked(bool checked);
    QString shortcut() const { return m_Shortcut; }
    void setShortcut(const QString& shortcut);
    int itemType() const { return m_ItemType; }
    void setItemType(ItemType::Value type);
    MenuModel* menuModel() const { return m_MenuModel; }
    QObject* menuModelObject() const;
    void setMenuModel(MenuModel* model);
    quint32 windowContext() const { return m_WindowContext; }
    quint32 visibilityContext() const { return m_VisibilityContext; }
    void setVisibilityContext(quint32 context);
    QVariant data() const { return m_Data; }

signals:
    void textChanged();
    void iconSourceChanged();
    void isEnabledChanged();
    void isVisibleChanged();
    void isCheckableChanged();
    void isCheckedChanged();
    void shortcutChanged();
    void itemTypeChanged(int type);
    void menuModelChanged();
    void visibilityContextChanged();
    void triggered();
    void deferredTrigger();

public slots:
    void setData(const QVariant& data) { m_Data = data; }
    void trigger();

private:
    QString m_Text;
    QString m_IconSource;
    bool m_Enabled = true;
    bool m_Visible = true;
    bool m_Checkable = false;
    bool m_Checked = false;
    QString m_Shortcut;
    int m_ItemType = ItemType::EPlain;
    QPointer<MenuModel> m_MenuModel;
    quint32 m_WindowContext;
    quint32 m_VisibilityContext;
    QVariant m_Data;
};

} // namespace Menu
} // namespace Utils
