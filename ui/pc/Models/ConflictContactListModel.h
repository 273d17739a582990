#pragma once

#include "outside/ulm/Contacts/ConflictContact.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QStringList>

class QThread;

namespace Ulm {
namespace Models {

class LocalConflictContactListModel;

// The conflicts of a CSV contact import, one row per imported contact that clashes with stored
// ones; the main window's pop-up resolves them one by one (merge into a chosen entry, or add as a
// new contact) or all at once on a worker thread.
class ConflictContactListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int checkValue READ checkValue WRITE setCheckValue NOTIFY checkValueChanged)
    Q_PROPERTY(bool createNew READ createNew WRITE setCreateNew NOTIFY createNewChanged)
    Q_PROPERTY(bool applyAll READ applyAll WRITE setApplyAll)
public:
    enum Roles {
        DisplayNameRole = 272,
        InitialsRole = 274,
        ContactAvatarPathRole = 310,
        CurrentConflictListRole = 332,
        IsMergedRole = 366,
    };

    explicit ConflictContactListModel(QObject* sessionManager, QObject* parent = nullptr);
    ~ConflictContactListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int checkValue() const { return m_CheckValue; }
    bool createNew() const;
    void setCreateNew(bool createNew);
    bool applyAll() const { return m_ApplyAll; }
    void setApplyAll(bool applyAll);
    // True while an apply-all run works on its worker thread.
    bool isRunning() const { return !m_RunThread.isNull(); }

    Q_INVOKABLE void setCheckValue(int index);
    Q_INVOKABLE bool isSelected(int index);
    Q_INVOKABLE bool isValidPath(const QString& fileName);
    Q_INVOKABLE void mergeContact();
    Q_INVOKABLE void setCurrentContactName(const QString& name);
    Q_INVOKABLE bool isAllConflictsMerged();

    void setContactList(Ulm::Contacts::krwConflictContactList& conflicts);
    void clearData();

signals:
    void duplicateContactsChanged();
    void checkValueChanged();
    void mergeStatusChanged();
    void createNewChanged();
    void addOrUpdateContact(Ulm::Contacts::ContactPtr c, bool updateFlag);
    void allConflictsMerged(bool isDone, bool isCreateNew);

public slots:
    void contactsProcessingDone();
    void contactsProcessingFailed(QString error);
    void onAddOrUpdateContact(Ulm::Contacts::ContactPtr c, bool updateFlag);
    void onMergeContact(QString conflictContactName, int contactIndex);

private:
    Ulm::Contacts::krwConflictContactList m_ConflictMap;
    QStringList m_Names;
    QList<LocalConflictContactListModel*> m_LocalModels;
    QString m_CurrentContactName;
    int m_CheckValue = -1;
    bool m_ApplyAll = false;
    QPointer<QObject> m_SessionManager;
    QPointer<QThread> m_RunThread;
};

// The stored entries that one imported contact clashes with.
class LocalConflictContactListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { DisplayNameRole = 272, DisplayNumberRole = 281, NumberTypeRole = 298, IsCheckedRole = 366 };

    explicit LocalConflictContactListModel(Ulm::Contacts::ConflictContactData* conflictData, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE bool isSelected(int index) const { return index == m_CheckValue; }

signals:
    void checkValueChanged();

private:
    Ulm::Contacts::ConflictContactData* m_ConflictData;
    int m_CheckValue = -1;
};

} // namespace Models
} // namespace Ulm
