#pragma once

#include "ui/pc/Utils/HelpInterface.h"

#include <QWidget>

namespace Utils {

// A widget that is also a help interface: the base of the program's widget windows.
class WidgetHelpInterface : public QWidget, public HelpInterface {
    Q_OBJECT
    Q_INTERFACES(Utils::HelpInterface)
public:
    explicit WidgetHelpInterface(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
};

} // namespace Utils
