#pragma once

#include "outside/ulm/Setting/SettingKey.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace Data {
class UserLocalDataDb;
}
} // namespace Ulm

namespace Utils {
namespace Settings {

// A choice of a drop-down: the text it shows and the value stored for it.
using StringsPair = QPair<QString, QString>;

namespace Helpers {

// One ring signal of the shipped list.
struct RingSignal {
    QString description;
    QString file;
    bool isDefault = false;
};

// The ring-signal drop-downs' choices: "Select other...", the user's own sound file when one is
// stored, the shipped ring signals (":/sounds/ring_signals.xml") and "None".
class RingSignalHelper : public QObject {
    Q_OBJECT
public:
    // The value stored for "None".
    static const QString& noneRingSignal();

    // Appends the shipped ring signals to the list.
    static void readRingSignals(QList<RingSignal>& ringSignals);
    // Replaces the choices and the current text from the ring signals and the two stored settings.
    static void buildRingSignalList(QList<StringsPair>& choices, QString& currentText,
                                    const QList<RingSignal>& ringSignals, const Ulm::Setting::SettingKey& fileKey,
                                    const Ulm::Setting::SettingKey& enabledKey, Ulm::Data::UserLocalDataDb* userData);
    // The value of the first choice showing the text, else empty.
    static QString ringSignalFileForText(const QString& text, const QList<StringsPair>& choices);
    static QStringList ringSignalTexts(const QList<StringsPair>& choices);
    // Whether a stored file is one of the user's (not a resource).
    static bool isUserFile(const QString& file);
};

} // namespace Helpers
} // namespace Settings
} // namespace Utils
