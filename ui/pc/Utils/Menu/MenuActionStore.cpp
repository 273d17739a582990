#include "ui/pc/Utils/Menu/MenuActionStore.h"

#include "ui/pc/Models/TabbedCommunicationsModel.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/Menu/MenuItem.h"

namespace Utils {

MenuActionStore::MenuActionStore(QObject* parent) : QObject(parent) {}

void MenuActionStore::setTabbedCommunicationsModel(Models::TabbedCommunicationsModel* model)
{
    m_Tabs = model;
}

void MenuActionStore::connectMenuItem(MenuBar::ActionId::Value id, Menu::MenuItem* menuItem)
{
    TESSEL_ASSERT_RETURN(menuItem);
    using Models::TabbedCommunicationsModel;
    switch (id) {
    case MenuBar::ActionId::ECloseTab: {
        TESSEL_ASSERT_RETURN(m_Tabs);
        ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, m_Tabs.data(), &TabbedCommunicationsModel::closeActiveTab);
        AggregationEnabler* enabler = menuItem->getAggregator();
        if (!enabler)
            break;
        enabler->setEnabledBySender(m_Tabs->rowCount() > 0, this);
        ULM_CONNECT(m_Tabs.data(), &TabbedCommunicationsModel::countChanged, enabler,
                    [enabler, this](int count) { enabler->setEnabledBySender(count > 0, this); });
        break;
    }
    case MenuBar::ActionId::ESelectNextTab:
        TESSEL_ASSERT_RETURN(m_Tabs);
        ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, m_Tabs.data(), &TabbedCommunicationsModel::selectNextTab);
        break;
    case MenuBar::ActionId::ESelectPreviousTab:
        TESSEL_ASSERT_RETURN(m_Tabs);
        ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, m_Tabs.data(),
                    &TabbedCommunicationsModel::selectPreviousTab);
        break;
    default:
        break;
    }
}

} // namespace Utils
