#pragma once

#include "ui/pc/libqml/window/Window.h"

#include <QAbstractItemModel>

namespace QML {

// Lists the sub-sessions of the signed-in session with their type, state and host, and buttons to
// stop and start each. The model is not owned; a model destroyed while shown empties the list.
class SessionDebugWindow : public Window {
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* sessionModel READ sessionModel NOTIFY modelChanged)
public:
    SessionDebugWindow();

    QAbstractItemModel* sessionModel() const { return m_Model; }
    void setModel(QAbstractItemModel* model);

    QSize getMinimumWindowSize() const override;

signals:
    void modelChanged(QAbstractItemModel* model);

private:
    QAbstractItemModel* m_Model = nullptr;
};

} // namespace QML
