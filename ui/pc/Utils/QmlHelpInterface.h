#pragma once

#include "ui/pc/Utils/HelpInterface.h"

#include <QQuickView>

namespace Utils {

// A QML view that can name its help context: the base of every QML window.
class QmlHelpInterface : public QQuickView, public HelpInterface {
    Q_OBJECT
    Q_INTERFACES(Utils::HelpInterface)
public:
    QmlHelpInterface(QQmlEngine* engine, QWindow* parent)
        : QQuickView(engine, parent)
    {
    }
    ~QmlHelpInterface() override = default;
};

} // namespace Utils
