#include "ui/pc/Utils/Menu/GroupsHandler.h"

#include "outside/ulm/Contacts/Contacts.h"
#include "ui/pc/Utils/Menu/MenuModel.h"

namespace Utils {

GroupsHandler::GroupsHandler(Menu::MenuModel* model, QSharedPointer<Ulm::Contacts::Contacts> contactsManager,
                             const Providers::Factory* factory, QObject* parent)
    : QObject(parent)
    , m_Model(model)
    , m_ContactsManager(std::move(contactsManager))
    , m_Factory(factory)
{
}

} // namespace Utils
