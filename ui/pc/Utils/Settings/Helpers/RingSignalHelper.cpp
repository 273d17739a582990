#include "ui/pc/Utils/Settings/Helpers/RingSignalHelper.h"

#include "outside/hx2/Xml/Parser.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Utils/Settings/PageContentProvider.h"
#include "ui/pc/Utils/Sounds/Players.h"

namespace Utils {
namespace Settings {
namespace Helpers {
const QString& RingSignalHelper::noneRingSignal()
{
    static const QString none = QStringLiteral("none-ring-signal");
    return none;
}

void RingSignalHelper::readRingSignals(QList<RingSignal>& ringSignals)
{
    // The shipped list, read as the sound players read it at start (empty when it cannot be read).
    const Hx::Xml::Element root = Utils::Sounds::loadRingSignals();
    for (const Hx::Xml::Element& child : root.Children) {
        if (child.Name != "ringer")
            continue;
        RingSignal entry;
        entry.file = QString::fromUtf8(child.getAttribute("file", Hx::Bytes()).Value);
        entry.description = QString::fromUtf8(child.getAttribute("description", Hx::Bytes()).Value);
        entry.isDefault = child.getAttribute("default", Hx::Bytes()).Value.toBool(false, true);
        if (!entry.isDefault)
            entry.isDefault = child.getAttribute("defaultRallin", Hx::Bytes()).Value.toBool(false, true);
        ringSignals << entry;
    }
}

bool RingSignalHelper::isUserFile(const QString& file)
{
    return !file.isEmpty() && !file.startsWith(QLatin1String(":/")) && !file.startsWith(QLatin1String("qrc:/"));
}

void RingSignalHelper::buildRingSignalList(QList<StringsPair>& choices, QString& currentText,
                                           const QList<RingSignal>& ringSignals,
                                           const Ulm::Setting::SettingKey& fileKey,
                                           const Ulm::Setting::SettingKey& enabledKey,
                                           Ulm::Data::UserLocalDataDb* userData)
{
    choices.clear();
    currentText.clear();
    choices << StringsPair(tr("Select other..."), QString());

    const Ulm::Setting::Settings settings(fileKey.kind(), userData, nullptr);
    const QString storedFile = settings.value(fileKey, QString(), false, false).toString();
    const bool enabled = PageContentProvider::storedBool(settings.value(enabledKey, true, false, false), true);

    if (isUserFile(storedFile)) {
        choices << StringsPair(storedFile, storedFile);
        currentText = storedFile;
    }
    for (const RingSignal& ringSignal : ringSignals) {
        const bool standard =
            ringSignal.description.compare(QLatin1String("standard ring signal"), Qt::CaseInsensitive) == 0;
        const QString text = standard ? tr("Standard ring signal") : ringSignal.description;
        choices << StringsPair(text, ringSignal.file);
        if ((ringSignal.isDefault && storedFile.isEmpty()) || ringSignal.file == storedFile)
            currentText = text;
    }
    choices << StringsPair(tr("None"), noneRingSignal());
    if (!enabled)
        currentText = choices.last().first;
}

QString RingSignalHelper::ringSignalFileForText(const QString& text, const QList<StringsPair>& choices)
{
    for (const StringsPair& choice : choices)
        if (choice.first == text)
            return choice.second;
    return QString();
}

QStringList RingSignalHelper::ringSignalTexts(const QList<StringsPair>& choices)
{
    QStringList texts;
    for (const StringsPair& choice : choices)
        texts << choice.first;
    return texts;
}

} // namespace Helpers
} // namespace Settings
} // namespace Utils
