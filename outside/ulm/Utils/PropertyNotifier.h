#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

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
    // With a computing function: the value is what the function returns, computed again whenever
    // the watched property (or, with several names, any of them) announces a change.
    PropertyNotifier(QObject* object, const char* propertyName, QMetaType::Type type, QObject* parent,
                     std::function<QVariant()> compute);
    PropertyNotifier(QObject* object, const QList<QByteArray>& propertyNames, QMetaType::Type type,
                     QObject* parent = nullptr, std::function<QVariant()> compute = {});
    // Chained: watches the property of whatever object the parent notifier holds now, and
    // follows it when the parent's object changes (for example the microphone state of the call
    // that a session holds at the moment). The parent notifier is also the Qt parent.
    PropertyNotifier(PropertyNotifier* parentNotifier, const char* propertyName, QMetaType::Type type);

    // The watched value read as a bool (false without an object) and as a QObject pointer
    // (null when the property holds no object).
    virtual bool getAsBool() const;
    virtual QObject* getAsObject() const;
    int getAsInt() const { return read().toInt(); }
    QString getAsString() const { return read().toString(); }
    QVariant getAsVariant() const { return read(); }
    // Chains another notifier to this one: every change announced here makes the other read its
    // value again and announce it (for example a computed value that depends on this property).
    void connectNotifier(PropertyNotifier* notifier);


signals:
    void changed(bool value);
    void changed(QObject* value);
    void changed(QString value);

private slots:
    void onPropertyChanged();

private:
    QVariant read() const;
    void bind(QObject* object);
    void onParentObjectChanged(QObject* object);

    QPointer<QObject> m_Object;
    QByteArray m_PropertyName;
    QList<QByteArray> m_OtherNames;
    QMetaType::Type m_Type;
    QList<QMetaObject::Connection> m_Connections;
    std::function<QVariant()> m_Compute;
};

// Writes a value into a property of a target object: the value of a notifier, at once and after
// every change it announces; or a fixed value, each time setProperty() is called. The setter is a
// child of the target.
class PropertySetter : public QObject
{
    Q_OBJECT

public:
    PropertySetter(QObject* target, const char* propertyName, PropertyNotifier* notifier);
    PropertySetter(QObject* target, const char* propertyName, const QVariant& fixedValue);

public slots:
    void setProperty();

private:
    void write(const QVariant& value);

    QPointer<QObject> m_Target;
    QByteArray m_PropertyName;
    QPointer<PropertyNotifier> m_Notifier;
    QVariant m_FixedValue;
};

} // namespace Utils
} // namespace Ulm
