#pragma once

#include <QAbstractItemModel>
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
        Q_UNUSED(controller)
        Q_UNUSED(contactSelection)
    }

    // The directory's contact results, and its enterprise search; null while there are none.
    QAbstractItemModel* getSearchContactsModel() const { return nullptr; }
    QObject* getRovaEnterpriseSearch() const { return nullptr; }
    int context() const { return m_Context; }
    int activeView() const { return m_ActiveView; }

signals:
    void activeChanged(bool active);

public slots:
    void onActiveViewChanged(int viewType) { m_ActiveView = viewType; }

private:
    QPointer<QAbstractItemModel> m_Timeline;
    int m_Context;
    int m_ActiveView = -1;
};

} // namespace Search
} // namespace Utils
