#pragma once

#include "ui/pc/Utils/Search/Search.h"
#include "ui/pc/Utils/SelectionHandlerBase.h"

#include <QAbstractItemModel>
#include <QList>
#include <QStandardItemModel>
#include <QItemSelectionModel>
#include <QObject>
#include <QPointer>

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}
namespace Controllers {
namespace Search {
class SearchController;
}
} // namespace Controllers
} // namespace Ulm

namespace Utils {
namespace Search {

// The search pages of one list area (contacts, directory, history). This is the part the main
// window's construction uses; the result pages come with their own code.
class SearchManager : public QObject {
    Q_OBJECT
public:
    SearchManager(Ulm::Sessions::SessionManagerBase* session, Ulm::Controllers::Search::SearchController* controller,
                  QAbstractItemModel* timeline, int context, QItemSelectionModel* contactSelection,
                  QObject* parent = nullptr)
        : QObject(parent), m_Timeline(timeline), m_Context(context)
    {
        Q_UNUSED(session)
        Q_UNUSED(contactSelection)
        // The directory page searches through the session's search controller.
        if (controller) {
            m_DirectoryResults = new QStandardItemModel(this);
            m_EnterpriseSearch = new Search(this);
        }
    }

    // The directory's contact results, and its enterprise search; null without a search controller.
    QAbstractItemModel* getSearchContactsModel() const { return m_DirectoryResults; }
    Search* getRovaEnterpriseSearch() const { return m_EnterpriseSearch; }
    // The selection handlers of the result pages whose rows carry objects of the role.
    QList<SelectionHandlerBase*> getSearches(int objectRole) const
    {
        Q_UNUSED(objectRole)
        return {};
    }
    int context() const { return m_Context; }
    int activeView() const { return m_ActiveView; }

signals:
    void activeChanged(bool active);

public slots:
    void onActiveViewChanged(int viewType) { m_ActiveView = viewType; }

private:
    QPointer<QAbstractItemModel> m_Timeline;
    QStandardItemModel* m_DirectoryResults = nullptr;
    Search* m_EnterpriseSearch = nullptr;
    int m_Context;
    int m_ActiveView = -1;
};

} // namespace Search
} // namespace Utils
