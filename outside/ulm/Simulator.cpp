/*
 * Keeps one scenario for the whole process and applies it to a session as it opens. The first call
 * of scenario() fills it from the environment, unless setScenario() came earlier; then the
 * environment is not read at all. sessionOpening() takes the scenario from there, starts the
 * library clients, adds the demo data if asked and writes the free configuration values last.
 * digitsOf() gives phone numbers one common form, so that they can be compared as text.
 */
#include "outside/ulm/Simulator.h"

#include "outside/ulm/Communications/LibraryClients.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"

#include "outside/ulm/Simulator/SimulatorDemo.h"

#include <QSettings>

namespace Ulm {
namespace {

bool& loaded()
{
    static bool value = false;
    return value;
}

Scenario& current()
{
    static Scenario value;
    return value;
}

} // namespace

// The reference leads to the shared scenario itself, so a change made through it is seen by later
// callers.
Scenario& Simulator::scenario()
{
    if (!loaded()) {
        // Set even when no file is named, so the environment is looked at once per process.
        loaded() = true;
        const QString path = QString::fromLocal8Bit(qgetenv("ULM_SIMULATOR_SCENARIO"));
        if (!path.isEmpty())
            current() = readScenario(path);
        const QByteArray demo = qgetenv("ULM_SIMULATOR_DEMO");
        if (!demo.isEmpty() && demo != "0")
            current().demo = true;
    }
    return current();
}

void Simulator::setScenario(const Scenario& scenario)
{
    loaded() = true;
    current() = scenario;
}

Scenario Simulator::readScenario(const QString& iniPath)
{
    Scenario s;
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("scenario"));
    // The three helpers pass the member's present value as the fallback, which is how a missing
    // key keeps its default. A key that is there but holds no number makes number() store 0, not
    // the default.
    auto text = [&](const char* key, QString& into) { into = ini.value(QLatin1String(key), into).toString(); };
    auto flag = [&](const char* key, bool& into) { into = ini.value(QLatin1String(key), into).toBool(); };
    auto number = [&](const char* key, int& into) { into = ini.value(QLatin1String(key), into).toInt(); };
    text("number", s.number);
    text("deviceName", s.deviceName);
    text("pin", s.pin);
    flag("prepareAnswer", s.prepareAnswer);
    text("discoveryFailure", s.discoveryFailure);
    flag("accessCodeBranded", s.accessCodeBranded);
    flag("authServiceAvailable", s.authServiceAvailable);
    flag("longLivedToken", s.longLivedToken);
    text("pinRequestErrorCode", s.pinRequestErrorCode);
    text("pinRequestStatusCode", s.pinRequestStatusCode);
    text("activationErrorCode", s.activationErrorCode);
    text("activationStatusCode", s.activationStatusCode);
    number("loginTokenError", s.loginTokenError);
    flag("disclaimer", s.disclaimer);
    text("disclosureMode", s.disclosureMode);
    text("disclosureUrl", s.disclosureUrl);
    flag("settingsOnly", s.settingsOnly);
    flag("rememberedSignIn", s.rememberedSignIn);
    number("delayMs", s.delayMs);
    flag("callUrlAnswer", s.callUrlAnswer);
    flag("demo", s.demo);
    text("grabFile", s.grabFile);
    text("grabView", s.grabView);
    number("chatReplyDelayMs", s.chatReplyDelayMs);
    number("callAnswerDelayMs", s.callAnswerDelayMs);
    text("chatReplyText", s.chatReplyText);
    text("sessionWindows", s.sessionWindows);
    flag("plenarMode", s.plenarMode);
    // An ini file reads "a,b,c" as a list.
    s.steps = ini.value(QStringLiteral("steps")).toStringList().join(QLatin1Char(','));
    number("stepDelayMs", s.stepDelayMs);
    number("presenceRequests", s.presenceRequests);
    s.sessions = ini.value(QStringLiteral("sessions")).toStringList().join(QLatin1Char(','));
    // The file may spell the number freely: "+1 (214) 555-7878" becomes "2145557878".
    s.number = digitsOf(s.number);
    ini.endGroup();
    ini.beginGroup(QStringLiteral("config"));
    for (const QString& key : ini.childKeys()) {
        bool isNumber = false;
        const int id = key.toInt(&isNumber);
        // Keys that are not whole numbers from 0 up are skipped without a message.
        if (!isNumber || id < 0)
            continue;
        const QString value = ini.value(key).toString();
        // The match is exact: "true" is stored as a flag, while "True" stays text.
        if (value == QLatin1String("true") || value == QLatin1String("false"))
            s.config.insert(id, value == QLatin1String("true"));
        else
            s.config.insert(id, value);
    }
    ini.endGroup();
    return s;
}

void Simulator::sessionOpening(Sessions::SessionManagerBase& session)
{
    const Scenario& s = scenario();
    if (!s.sessionWindows.isEmpty())
        session.getConfiguration()->setValue(5, s.sessionWindows);
    // Off is not written: a scenario without the flag leaves the mode as it stands.
    if (s.plenarMode)
        Setting::Settings::setDesktopPlenarMode(true);
    Communications::LibraryClients::start(session, s.demo);
    if (s.demo) {
        SimulatorDemo::fill(session);
        if (!s.grabFile.isEmpty())
            SimulatorDemo::grabMainWindow(session, s.grabFile, s.grabView);
    }
    // Written last, so an entry for key 5 here comes after the value from sessionWindows.
    for (auto value = s.config.cbegin(); value != s.config.cend(); ++value)
        session.getConfiguration()->setValue(value.key(), value.value());
}

QString Simulator::digitsOf(const QString& number)
{
    QString digits;
    for (const QChar c : number) {
        if (c.isDigit())
            digits += c;
    }
    // Both conditions are needed: "12145557878" loses its 1, but a ten-digit number that starts
    // with 1 keeps it.
    if (digits.size() == 11 && digits.startsWith(QLatin1Char('1')))
        digits.remove(0, 1);
    return digits;
}

} // namespace Ulm
