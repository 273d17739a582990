// What the window's profile entries (Save, Cancel, Import) bind to on the contact card: its
// "mode" property, watched by a notifier with the entries' visibility rules, and its import slot.
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Search/SearchController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Utils/PropertyNotifier.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Utils/ContactCardData.h"

#include <QApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Utils::ContactCardData;

TEST(ContactCardProfileEntries, TheModeNotifierShowsSaveAndCancelWhileEditingAndImportWhileViewing)
{
    Ulm::Sessions::SessionManagerBase manager(nullptr);
    manager.searchController()->setContactSyncPossible(false);
    ContactCardData card(&manager, manager.contactsManager(),
                         manager.contactsManager()->putContact("7", "Ann Lee", QString()), manager.config(), nullptr,
                         nullptr);
    const auto rule = [&card](int wanted) { return [&card, wanted] { return QVariant(card.mode() == wanted); }; };
    Ulm::Utils::PropertyNotifier save(&card, "mode", QMetaType::Bool, nullptr, rule(3));
    Ulm::Utils::PropertyNotifier import(&card, "mode", QMetaType::Bool, nullptr, rule(1));
    QSignalSpy saveVisible(&save, qOverload<bool>(&Ulm::Utils::PropertyNotifier::changed));
    struct Step {
        int mode;
        bool save;
        bool import;
    };
    const Step steps[] = {{1, false, true}, {3, true, false}, {2, false, false}, {1, false, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mode);
        card.setMode(s.mode);
        EXPECT_EQ(save.getAsBool(), s.save);
        EXPECT_EQ(import.getAsBool(), s.import);
    }
    EXPECT_GE(saveVisible.count(), 2);

    // The import entry asks before overwriting the contact with the directory's entry.
    card.importFromDirectory();
    Dialogs::MessageWindow* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowTitle() == "Import Information")
            box = qobject_cast<Dialogs::MessageWindow*>(widget);
    ASSERT_TRUE(box);
    box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
