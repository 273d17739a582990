#pragma once

#include "ui/pc/libqml/window/Window.h"

#include <QAbstractItemModel>
#include <QPointer>

class QWindow;

namespace QML {

// "New Add-ins": the add-ins (connectors) the core offers, each with Enable and Disable. It lives
// from the first session whose connector has a model until the program ends, shows and
// activates itself while the model has rows and hides when it has none.
class ConnectorNotification : public Window {
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* addinsModel READ model CONSTANT)
public:
    // The parent window is not used: the window has no transient parent.
    ConnectorNotification(QAbstractItemModel* model, QWindow* parentWindow);

    QAbstractItemModel* model() const { return m_Model.data(); }

    QSize getMinimumWindowSize() const override;
    QSize getMaximumWindowSize() const override;
    // Closing only hides the window: it shows itself again when the core offers add-ins.
    bool handleClose() override;

public slots:
    void onModelChanged();

protected:
    bool event(QEvent* e) override;

private:
    QPointer<QAbstractItemModel> m_Model;
};

} // namespace QML
