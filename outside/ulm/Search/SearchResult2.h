#pragma once

#include "outside/ulm/Search/SearchData.h"
#include "outside/ulm/Search/SearchResults.h"

#include <QObject>

namespace Ulm {
namespace Controllers {
namespace Search {

// The running query of one type: it reports what it found so far, the final list or an error.
// The reports always arrive later, through the event loop of the thread the object lives on.
class SearchResult2 : public QObject {
    Q_OBJECT
public:
    SearchResult2(int type, const SearchData& data, QObject* parent) : QObject(parent), m_Type(type), m_Data(data) {}

    int getType() const { return m_Type; }
    SearchData getData() const { return m_Data; }
    bool isCancelled() const { return m_Cancelled; }
    void setCancelled() { m_Cancelled = true; }

    // Control surface: queue a report. Reports queued after a cancel still arrive, as a back end
    // that answered before it heard of the cancel would send them.
    void sendPartial(const SearchResultList& results);
    void sendDone(const SearchResultList& results);
    void sendError(int code, const QString& text);

signals:
    void partialResult(Ulm::Controllers::Search::SearchResultList results);
    void searchDone(Ulm::Controllers::Search::SearchResultList results);
    void searchError(int code, QString error);

private:
    int m_Type;
    SearchData m_Data;
    bool m_Cancelled = false;
};

} // namespace Search
} // namespace Controllers
} // namespace Ulm
