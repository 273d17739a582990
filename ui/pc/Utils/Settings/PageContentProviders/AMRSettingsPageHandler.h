#pragma once

#include "ui/pc/Utils/Settings/PageContentProvider.h"

#include <QMap>
#include <QPointer>
#include <QStringList>

namespace Utils {
namespace Settings {

// The AMR page: switches the narrow-band and wide-band AMR codecs on and off and chooses each
// one's RTP payload format; with the advanced options also each codec's priority and its allowed
// modes. Every value is an application setting that the media engine reads.
class AMRSettingsPageHandler : public PageContentProvider {
    Q_OBJECT
public:
    explicit AMRSettingsPageHandler(QObject* parent);
    ~AMRSettingsPageHandler() override;

    void populateSection(SettingsSection* section, const SettingsConfig& config, QObject* parent) override;
    QString getDescriptionText(const SettingsItem& item, bool silent) override;
    QString getErrorText(const SettingsItem& item, bool silent) override;
    QString getText(const SettingsItem& item, bool silent) override;
    bool setText(const SettingsItem& item, const QString& text) override;
    QStringList getValues(const SettingsItem& item, bool silent) override;

private slots:
    void amrNBPayloadTypeChanged(const QString& amrNBPayloadType);
    void amrWBPayloadTypeChanged(const QString& amrWBPayloadType);

private:
    // The members of one codec.
    struct Codec {
        QMap<QString, QString> payloadTable; // label -> code
        QStringList payloadLabels;
        QString currentLabel;
    };
    void addCheckBox(SettingsSection* section, SettingsItemTextId::Value textId, int applicationKey, QObject* parent);
    void payloadTypeChanged(Codec& codec, int applicationKey, const QString& label);
    Ulm::Data::UserLocalDataDb* userLocalData() const;

    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    Codec m_NB;
    Codec m_WB;
};

} // namespace Settings
} // namespace Utils
