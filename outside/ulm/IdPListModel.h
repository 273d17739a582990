#pragma once

#include <QAbstractListModel>

namespace Ulm {

// The identity providers the user may sign in through (single sign-on). The stand-in lists none;
// whether an authentication service exists and the page "opened" are set and read by tests.
class IdPListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    bool getAuthServiceAvailable() const { return m_AuthServiceAvailable; }
    void setAuthServiceAvailable(bool available) { m_AuthServiceAvailable = available; }
    // Opens the sign-in page of the selected provider in the browser (counted here).
    void openSelectedUrl();
    int openedCount() const { return m_Opened; }

private:
    bool m_AuthServiceAvailable = false;
    int m_Opened = 0;
};

} // namespace Ulm
