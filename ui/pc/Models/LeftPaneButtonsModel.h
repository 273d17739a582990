#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QSortFilterProxyModel>

namespace Ulm {
namespace Actions {
class Provider;
}
namespace Configuration {
class Config;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Models {

// The buttons of the left pane (contacts, history, dial pad...), with the current view type.
class LeftPaneButtonsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum ActiveViewType {
        ConferoHome = 0, Contacts = 1, Rooms = 2, CallHistory = 3, ChatHistory = 4, Dialpad = 5,
        Directory = 6, Web = 7, Hub = 8, Settings = 9, VoicemailHistoryButton = 10
    };
    Q_ENUM(ActiveViewType)

    LeftPaneButtonsModel(Ulm::Sessions::SessionManagerBase* session, QObject* parent = nullptr)
        : QAbstractListModel(parent), m_Session(session)
    {
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 0; }
    QVariant data(const QModelIndex&, int) const override { return QVariant(); }
    int currentViewType() const { return m_CurrentViewType; }
    void setCurrentViewType(int type)
    {
        if (type == m_CurrentViewType)
            return;
        m_CurrentViewType = type;
        emit activeViewChanged(type);
    }

    // The button types the pane offers.
    QList<int> buttonTypes() const { return m_ButtonTypes; }
    void setButtonTypes(const QList<int>& types) { m_ButtonTypes = types; }
    bool hasButton(int type) const { return m_ButtonTypes.contains(type); }
    int lastActiveView() const { return m_LastActiveView; }
    int lastActiveIndex() const { return m_LastActiveIndex; }
    // Marks the button of the type as the current one.
    void markActiveView(int type)
    {
        m_LastActiveView = type;
        m_LastActiveIndex = 0;
        emit activeViewChanged(type);
    }

signals:
    void activeViewChanged(int viewType);

private:
    Ulm::Sessions::SessionManagerBase* m_Session;
    int m_CurrentViewType = Contacts;
    QList<int> m_ButtonTypes{ChatHistory, CallHistory, Contacts, VoicemailHistoryButton, Dialpad, Settings};
    int m_LastActiveView = -1;
    int m_LastActiveIndex = 0;
};


// The left-pane buttons the configuration offers.
class LeftPaneButtonFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit LeftPaneButtonFilter(Ulm::Configuration::Config* config, QObject* parent = nullptr)
        : QSortFilterProxyModel(parent), m_Config(config)
    {
    }
    using QSortFilterProxyModel::invalidateFilter;

private:
    Ulm::Configuration::Config* m_Config;
};


} // namespace Models
