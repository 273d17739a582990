/*
 * Builds a parentless window around one contents column and swaps the widget shown there. The
 * column sits between two spacers in a row that fills the window. Both setters empty the column
 * before adding the new widget; they differ in whether the old widget is destroyed.
 */
#include "ui/pc/Widgets/PopupWindow.h"

#include <QBoxLayout>
#include <QLayoutItem>
#include <QSpacerItem>

PopupWindow::PopupWindow(bool onTop, bool registerWindow)
    : Widgets::Window(nullptr, onTop, registerWindow)
{
    setObjectName(QStringLiteral("popupWindow"));
    resize(106, 64);

    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_ControlLayout = new QHBoxLayout();
    m_ControlLayout->setObjectName(QStringLiteral("popupControlLayout"));
    m_ControlLayout->setSpacing(0);
    m_ControlLayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Maximum, QSizePolicy::Minimum));
    m_ContentsLayout = new QVBoxLayout();
    m_ContentsLayout->setObjectName(QStringLiteral("popupContentsLayout"));
    m_ContentsLayout->setSpacing(0);
    m_ContentsLayout->setSizeConstraint(QLayout::SetNoConstraint);
    m_ContentsLayout->setContentsMargins(5, 0, 5, 5);
    m_ControlLayout->addLayout(m_ContentsLayout);
    m_ControlLayout->addItem(new QSpacerItem(0, 20, QSizePolicy::Maximum, QSizePolicy::Minimum));
    outer->addLayout(m_ControlLayout, 1);

    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowMaximizeButtonHint)
                   & ~Qt::MSWindowsFixedSizeDialogHint);
}

void PopupWindow::setContent(QWidget* content)
{
    // takeAt hands over the layout item and returns null once the layout is empty, which ends the
    // loop. The new content must not be the widget already held, as that one is deleted first.
    while (QLayoutItem* item = m_ContentsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_ContentsLayout->addWidget(content);
}

void PopupWindow::setContentWidget(QWidget* content)
{
    // Deleting a layout item does not delete its widget.
    while (QLayoutItem* item = m_ContentsLayout->takeAt(0))
        delete item;
    m_ContentsLayout->addWidget(content);
}
