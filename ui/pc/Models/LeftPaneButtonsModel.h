#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QString>

#include <memory>

namespace Ulm {
namespace Configuration {
class Config;
}
namespace Sessions {
class SessionManagerBase;
}
namespace Setting {
class Settings;
}
} // namespace Ulm

namespace Models {

// The navigation buttons of the main window's left pane, made from the provisioned configuration
// in position order, with the view that was active last (kept in the user's settings across
// sign-ins).
class LeftPaneButtonsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int lastActiveView READ lastActiveView CONSTANT)
    Q_PROPERTY(int lastActiveIndex READ lastActiveIndex CONSTANT)
public:
    // Any number may arrive from QML, so the type holds every int.
    enum ActiveViewType : int {
        ConferoHome = 0, Contacts = 1, Rooms = 2, CallHistory = 3, ChatHistory = 4, Dialpad = 5,
        Directory = 6, Web = 7, Hub = 8, Settings = 9, VoicemailHistoryButton = 10
    };
    Q_ENUM(ActiveViewType)

    enum Roles { ButtonTypeRole = 298, PositionRole = 359, ButtonIndexRole = 360 };

    struct LeftPaneButton {
        ActiveViewType type = Contacts;
        int position = 0;
        QString confName;
        int index = 0;
    };

    LeftPaneButtonsModel(Ulm::Sessions::SessionManagerBase* sessionManager, QObject* parent = nullptr);
    ~LeftPaneButtonsModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int lastActiveView() const { return m_LastActiveView; }
    int lastActiveIndex() const { return m_LastActiveIndex; }
    // The view the main window opens on: the last active one.
    int currentViewType() const { return m_LastActiveView; }
    QList<LeftPaneButton> buttons() const { return m_Buttons; }

    Q_INVOKABLE void setLastActiveView(ActiveViewType type, int index);
    Q_INVOKABLE void setLastActiveView(ActiveViewType type);
    Q_INVOKABLE QString getToolTip(ActiveViewType button) const;
    Q_INVOKABLE QString getConfDefaultButtonAsString() const;
    Q_INVOKABLE int confNameToButtonType(const QString& configName) const;
    Q_INVOKABLE int confNameToButtonIndex(const QString& configName) const;

    // The main window's views mark their button (any view number, also one without a button).
    void markActiveView(int type) { setLastActiveView(static_cast<ActiveViewType>(type), 0); }
    bool hasButton(int type) const;
    QList<int> buttonTypes() const;
    // Replaces the buttons by one of each type, in the given order (views that check which buttons
    // exist are driven by it in tests).
    void setButtonTypes(const QList<int>& types);

signals:
    void activeViewChanged(Models::LeftPaneButtonsModel::ActiveViewType type);

private slots:
    void updateIconColors();

private:
    static QString iconPath(ActiveViewType type, int index);
    void buildButtons();
    QString buttonName(int type, int index) const;

    QList<LeftPaneButton> m_Buttons;
    int m_LastActiveView = Contacts;
    int m_LastActiveIndex = 0;
    // The configuration name of the last view shown that has a button.
    QString m_LastButtonName;
    Ulm::Configuration::Config* m_Config = nullptr;
    QPointer<Ulm::Sessions::SessionManagerBase> m_SessionManager;
};

// The left-pane buttons the user shows: the hub button only while the hub is provisioned and the
// user did not switch it off.
class LeftPaneButtonFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit LeftPaneButtonFilter(Ulm::Configuration::Config* config, QObject* parent = nullptr);
    ~LeftPaneButtonFilter() override;

    // Runs the filter again (after the user's hub switch changed).
    void refilter() { invalidateFilter(); }
    using QSortFilterProxyModel::invalidateFilter;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    Ulm::Configuration::Config* m_Config;
    std::unique_ptr<Ulm::Setting::Settings> m_AppSettings;
};

} // namespace Models
