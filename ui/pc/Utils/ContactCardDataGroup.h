#pragma once

// The contact card's field lists; for the card's own sources only.
#include "ui/pc/Models/ContactCard/FieldData.h"
#include "ui/pc/Utils/ContactCardData.h"
#include "ui/pc/Utils/FieldProxyModel.h"

namespace Utils {

// One field list of the card (work, personal or occasions), its row model and the proxy the
// page reads; the list and the model's rows stay in step.
struct ContactCardData::Group {
    Group(int group, const Ulm::Configuration::Config* config, ContactCardData* card)
        : id(group)
        , model(new Models::ContactCardFieldsModel(config, card))
        , proxy(new FieldProxyModel(card))
    {
        proxy->setSourceModel(model);
    }

    const int id;
    QList<FieldEntry> list;
    Models::ContactCardFieldsModel* model;
    FieldProxyModel* proxy;

    // From field type to the property key a directory sync matches on; shared by all cards.
    static QMap<int, int> s_SyncKeys;
};

} // namespace Utils
