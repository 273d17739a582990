#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QPointer>

namespace Ulm {
namespace Utils {

// Watches one property of an object through its NOTIFY signal and re-emits the new value as a
// boolean and as an object, so a receiver can bind to a property without knowing its type.
class PropertyNotifier : public QObject
{
    Q_OBJECT

public:
    PropertyNotifier(QObject* object, const char* propertyName, QMetaType::Type type,
                     QObject* parent = nullptr);

    // The watched value read as a bool (false without an object) and as a QObject pointer
    // (null when the property holds no object).
    virtual bool getAsBool() const;
    virtual QObject* getAsObject() const;


signals:
    void changed(bool value);
    void changed(QObject* value);

private slots:
    void onPropertyChanged();

private:
    QVariant read() const;

    QPointer<QObject> m_Object;
    QByteArray m_PropertyName;
    QMetaType::Type m_Type;
};

} // namespace Utils
} // namespace Ulm
