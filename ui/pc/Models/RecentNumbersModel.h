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
namespace Utils {
class CountryCodeDataRetriever;
}
} // namespace Ulm

namespace Models {

// The numbers the user recently chose for transferring unanswered calls in the advanced presence
// dialog: "Do Not Transfer" first, at most five numbers newest first (labelled with the name and
// kind of number when known), "Add a Number..." last. The list is kept in user setting 79 as a
// small JSON document, read when the model is made and written after every change.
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
    static constexpr int kSettingKey = 79;
    static constexpr int kVersion = 1;
    // A stored list is a few hundred bytes; anything far larger is not ours.
    static constexpr int kLongestStoredText = 64 * 1024;

    RecentNumbersModel(Ulm::Data::UserLocalDataDb* userLocalData,
                       Ulm::Utils::CountryCodeDataRetriever* countryCodeDataRetriever,
                       const QSharedPointer<Ulm::Contacts::Contacts>& contactsManager,
                       Ulm::Controllers::Search::SearchController* searchController = nullptr,
                       QObject* parent = nullptr);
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
    // The number whose contact lookup is under way; empty otherwise.
    QString pendingNumber() const { return m_PendingNumber; }

    // The entries of a stored text (user setting 79); empty, with the reason, for text that is
    // no list of ours. versionOut gets the stored version (0 when none).
    static QList<RecentNumber> parseStoredText(const QByteArray& text, int* versionOut, QString* errorOut);
    static QString storedText(const QList<RecentNumber>& numbers);

signals:
    void indexOfAddANumberChanged();
    void rowCountChanged();

public slots:
    void addOwnPresenceTransferNumber(QString number);

private slots:
    void onContactSychronizationDone();
    void onContactSychronizationError();

private:
    void readNumbersFromSettings();
    void writeNumbersToSettings();
    void lookUpContactForNumber(const QString& number);
    void synchronize(Ulm::Contacts::IContact* contact);
    void updateFromContact(Ulm::Contacts::IContact* contact);
    void removeEntry(int position);
    void insertAtTop(const RecentNumber& entry);

    QList<RecentNumber> m_Numbers;
    Ulm::Data::UserLocalDataDb* m_UserLocalData;
    Ulm::Utils::CountryCodeDataRetriever* m_CountryCodeDataRetriever;
    QString m_PendingNumber;
    QSharedPointer<Ulm::Contacts::Contacts> m_ContactsManager;
    QPointer<Ulm::Controllers::Search::SearchController> m_SearchController;
    // The core's contact of the number being looked up, held while its synchronisation runs; the
    // core owns it.
    QSharedPointer<Ulm::Contacts::IContact> m_PendingContact;
};

} // namespace Models
