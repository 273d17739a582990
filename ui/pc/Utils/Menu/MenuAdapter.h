#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QWidget;

namespace Utils {
namespace Menu {

class MenuModel;

// Fills a QMenu with QActions that mirror a menu model; child of the model. Entries added to the
// model later are not followed yet.
class MenuAdapter : public QObject {
    Q_OBJECT
public:
    MenuAdapter(MenuModel* model, QWidget* menu);

private:
    QPointer<QMenu> m_Menu;
};

} // namespace Menu
} // namespace Utils
