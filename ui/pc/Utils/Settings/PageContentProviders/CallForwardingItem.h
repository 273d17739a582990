#pragma once

#include "ui/pc/Utils/Settings/SettingsItem.h"

#include <QPointer>

namespace Ulm {
namespace Services {
class CallSettingsObject;
}
} // namespace Ulm

namespace Utils {
namespace Settings {

// A settings row bound to one server forwarding service: its forward-to number and, for the
// no-answer kind, its rings, read from and written straight to the service. Once the service is
// gone every property reads empty (or 0, or false) and writes are dropped.
class CallForwardingItem : public SettingsItem {
    Q_OBJECT
    Q_PROPERTY(QString forwardToPhoneNumber READ getForwardToPhoneNumber WRITE setForwardToPhoneNumber NOTIFY
                   forwardToPhoneNumberChanged)
    Q_PROPERTY(bool useNumberOfRings READ useNumberOfRings CONSTANT)
    Q_PROPERTY(QString numberOfRings READ getNumberOfRings WRITE setNumberOfRings NOTIFY numberOfRingsChanged)
    Q_PROPERTY(int numberOfRingsRangeMax READ getNumberOfRingsRangeMax CONSTANT)
    Q_PROPERTY(int numberOfRingsRangeMin READ getNumberOfRingsRangeMin CONSTANT)

public:
    CallForwardingItem(SettingsItemType::Value type, PageContentProvider* provider, SettingsItemTextId::Value textId,
                       Ulm::Services::CallSettingsObject* callSettingsObject, QObject* parent);
    ~CallForwardingItem() override;

    Ulm::Services::CallSettingsObject* callSettingsObject() const { return m_CallSettingsObject.data(); }

    QString getForwardToPhoneNumber() const;
    void setForwardToPhoneNumber(const QString& number);
    bool useNumberOfRings() const;
    QString getNumberOfRings() const;
    void setNumberOfRings(const QString& rings);
    int getNumberOfRingsRangeMax() const;
    int getNumberOfRingsRangeMin() const;

signals:
    void forwardToPhoneNumberChanged(const QString& forwardToPhoneNumber);
    void numberOfRingsChanged(const QString& numberOfRings);

public slots:
    void onNumberOfRingsChanged(int numberOfRings);

private:
    QPointer<Ulm::Services::CallSettingsObject> m_CallSettingsObject;
};

} // namespace Settings
} // namespace Utils
