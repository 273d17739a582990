#pragma once

#include <QObject>

namespace Utils {
namespace Search {

// One search of a result page (for example the enterprise directory): whether it is running.
class Search : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool searching READ isSearching NOTIFY searching)
public:
    using QObject::QObject;
    bool isSearching() const { return m_Searching; }
    void setSearching(bool searching)
    {
        if (searching == m_Searching)
            return;
        m_Searching = searching;
        emit this->searching(searching);
    }

signals:
    void searching(bool searching);

private:
    bool m_Searching = false;
};

} // namespace Search
} // namespace Utils
