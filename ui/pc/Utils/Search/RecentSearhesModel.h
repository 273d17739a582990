#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

namespace Ulm {
namespace Data {
class UserLocalDataDb;
}
} // namespace Ulm

namespace Utils {
namespace Search {

// One text the user searched for.
class RecentSearch : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text CONSTANT)
public:
    explicit RecentSearch(const QString& text) : m_Text(text) {}
    QString text() const { return m_Text; }

private:
    QString m_Text;
};

// The last texts searched in the main window, most recent first (at most five). They are kept in
// a user setting as the Base64 of each text's UTF-8 bytes, joined with "|", written on every
// change so that a crash loses none.
class RecentSearhesModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int sMaxSearchesCount = 5;
    static constexpr int kSettingKey = 80;

    // dataOwner, when given, is the object the user local data lives in (the session): once it
    // is gone nothing more is written.
    RecentSearhesModel(Ulm::Data::UserLocalDataDb* userLocalData, QObject* parent = nullptr,
                       QObject* dataOwner = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QStringList texts() const;

    // The stored form of a list of texts, and back.
    static QByteArray encode(const QStringList& texts);
    static QStringList decode(const QByteArray& stored);

public slots:
    void addSearch(QString search);
    void clear();

private:
    // The list as last stored for the user; empty without stored data.
    QStringList storedTexts() const;
    // Shows the stored list when another model of the user changed it.
    void followStored();
    void store() const;
    bool clearRows();

    QList<QSharedPointer<RecentSearch>> m_Searches;
    Ulm::Data::UserLocalDataDb* m_UserLocalData;
    bool m_Owned;
    QPointer<QObject> m_DataOwner;
};

} // namespace Search
} // namespace Utils
