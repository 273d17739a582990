#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

namespace Ulm {
namespace Contacts {
class Contacts;
class IContact;
} // namespace Contacts
namespace Controllers {
namespace Search {
class SearchController;
}
} // namespace Controllers
namespace Data {
class UserLocalDataDb;
}
} // namespace Ulm

namespace Models {

// The numbers the user recently chose for transferring unanswered calls in the advanced presence
// dialog: "Do Not Transfer" first, at most five numbers newest first (labelled with the name and
// kind of number when known), "Add a Number..." last. The list is kept in user setting 79 as a
// small JSON document, read when the model is made and written when it goes.
class RecentNumbersModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int indexOfDoNotTransfer READ indexOfDoNotTransfer CONSTANT)
    Q_PROPERTY(int indexOfAddANumber READ indexOfAddANumber NOTIFY indexOfAddANumberChanged)
    Q_PROPERTY(int rowCount READ count NOTIFY rowCountChanged)
public:
    // Number kinds: 0 none, 1 work, 2 mobile, 3 home, 4 extension.
    struct RecentNumber {
        QString name;
        QString number;
        int type = 0;
    };
    static constexpr int kMaxNumbers = 5;

    // The country-code retriever of the core does not exist here: numbers are compared with the
    // North American country code.
    RecentNumbersModel(Ulm::Data::UserLocalDataDb* userLocalData,
                       const QSharedPointer<Ulm::Contacts::Contacts>& contactsManager,
                       Ulm::Controllers::Search::SearchController* searchController, QObject* parent = nullptr);
    ~RecentNumbersModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    Q_INVOKABLE void addNumber(QString name, QString number, int propertyType);
    Q_INVOKABLE QString contactPropertyToString(int propertyType) const;
    Q_INVOKABLE QString getNumberFromIndex(int index) const;
    Q_INVOKABLE int getIndexOfNumber(QString number) const;
    int indexOfDoNotTransfer() const { return 0; }
    int indexOfAddANumber() const { return m_Numbers.size() + 1; }
    int count() const { return m_Numbers.size() + 2; }
    QList<RecentNumber> numbers() const { return m_Numbers; }

public slots:
    void addOwnPresenceTransferNumber(QString number);

signals:
    void indexOfAddANumberChanged();
    void rowCountChanged();

private:
    void readNumbersFromSettings();
    void writeNumbersToSettings();
    void lookUpContactForNumber(const QString& number);
    void updateFromContact(Ulm::Contacts::IContact* contact);
    void removeEntry(int position);
    void insertAtTop(const RecentNumber& entry);

    QList<RecentNumber> m_Numbers;
    Ulm::Data::UserLocalDataDb* m_UserLocalData;
    QString m_PendingNumber;
    QSharedPointer<Ulm::Contacts::Contacts> m_ContactsManager;
    QPointer<Ulm::Controllers::Search::SearchController> m_SearchController;
};

} // namespace Models
