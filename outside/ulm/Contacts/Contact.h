#pragma once

#include "outside/ulm/Contacts/IContact.h"

#include <QMap>

namespace Ulm {
namespace Contacts {

// In-memory contact of the stand-in core; tests and the demo data fill it through its setters.
class Contact : public IContact
{
    Q_OBJECT

public:
    explicit Contact(const QString& id = QString(), QObject* parent = nullptr);

    QString getId() const override { return m_Id; }
    bool isValid() const override { return true; } // the stand-in makes no placeholder contacts
    bool isOwnContact() const override { return m_Own; }
    QString getFirstName() const override { return m_FirstName; }
    QString getNickName() const override { return m_NickName; }
    QString getLastName() const override { return m_LastName; }
    QString getDisplayName() const override { return m_DisplayName; }
    int getCurrentCallNumberKind() const override { return m_CallNumberKind; }
    QString getLabelForNumber(const QString& number) const override { return m_Labels.value(number); }

    void setOwnContact(bool own);
    void setNames(const QString& first, const QString& nick, const QString& last, const QString& display);
    void setCurrentCallNumberKind(int kind);
    void setNumberLabel(const QString& number, const QString& label);

private:
    QString m_Id;
    bool m_Own = false;
    QString m_FirstName;
    QString m_NickName;
    QString m_LastName;
    QString m_DisplayName;
    int m_CallNumberKind = 0;
    QMap<QString, QString> m_Labels;
};

} // namespace Contacts
} // namespace Ulm
