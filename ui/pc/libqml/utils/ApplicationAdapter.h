#pragma once

#include <QObject>
#include <QString>

namespace QML {

// What QML cannot learn by itself: the edition of the client, its version, whether a network is
// available and which keyboard modifiers are held. Every value is read from the core when asked.
class ApplicationAdapter : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isPlenarVariant READ isPlenarVariant CONSTANT)
    Q_PROPERTY(bool isConvocatVariant READ isConvocatVariant CONSTANT)
    Q_PROPERTY(bool isDesktopVariant READ isDesktopVariant CONSTANT)
    Q_PROPERTY(bool isUCaaSVariant READ isUCaaSVariant CONSTANT)
    Q_PROPERTY(bool is2dRendererEnabled READ is2dRendererEnabled CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString patchVersion READ patchVersion CONSTANT)
    Q_PROPERTY(QString accessCode READ accessCode CONSTANT)
    Q_PROPERTY(QString privacyPolicyUrl READ privacyPolicyUrl CONSTANT)
    Q_PROPERTY(bool networkAvailable READ networkAvailable NOTIFY networkAvailableChanged)
public:
    // The object never has a parent: QML owns the singleton.
    explicit ApplicationAdapter(QObject* parent = nullptr);

    bool isPlenarVariant() const;
    bool isConvocatVariant() const;
    bool isDesktopVariant() const;
    bool isUCaaSVariant() const;
    bool is2dRendererEnabled() const;
    QString version() const;
    // The version without its last part ("3.2" of "3.2.2").
    QString patchVersion() const;
    QString accessCode() const;
    QString privacyPolicyUrl() const { return QString(); }
    bool networkAvailable() const;

    // The keyboard modifiers held now, as Qt's modifier bits.
    Q_INVOKABLE int keyboardModifiers() const;

    static QString versionWithoutLastPart(const QString& version);

signals:
    void networkAvailableChanged(bool networkAvailable);
};

} // namespace QML
