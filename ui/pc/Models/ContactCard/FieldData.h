#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QVector>

namespace Models {

// The field groups and kinds of the contact card.
class FieldData : public QObject {
    Q_OBJECT
public:
    enum FieldGroup { WorkCommunicationGroup = 7, PersonalCommunicationGroup = 8, NotesGroup = 9, OccasionGroup = 10 };
    Q_ENUM(FieldGroup)
    enum FieldType {
        MobilePhoneField = 5,
        EmailField = 11,
        WebUrlField = 16,
        DirectPhoneField = 27,
        MainPhoneField = 28,
        FaxField = 29,
        AddressField = 30,
        NotesField = 31,
        OccasionField = 32,
    };
    Q_ENUM(FieldType)

    static bool isTelephoneType(int type)
    {
        return type == MobilePhoneField || type == DirectPhoneField || type == MainPhoneField || type == FaxField;
    }
};

// The fields of one group of the card as it is being edited: each a kind, a value and whether it
// holds the contact's default number.
class ContactFieldsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Roles { FieldTypeRole = Qt::UserRole + 1, ValueRole, IsDefaultPhoneNumberRole };
    struct Field {
        int type = FieldData::DirectPhoneField;
        QString value;
        bool isDefault = false;
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_Fields.size(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QVector<Field>& fields() const { return m_Fields; }
    void setFields(const QVector<Field>& fields);
    void append(const Field& field);
    bool update(int index, int type, const QString& value);
    bool remove(int index);
    // Marks the field at index as the default number (and no other); false for an index it lacks.
    bool markDefault(int index, bool mark);

signals:
    void countChanged();

private:
    QVector<Field> m_Fields;
};

} // namespace Models
