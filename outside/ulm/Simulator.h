#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}

// The back end the stand-in core talks to. A test sets what it accepts and how it fails; a child
// process reads the same from the ini file that the environment variable ULM_SIMULATOR_SCENARIO
// names (keys as the members below, in the section [scenario]).
struct Scenario {
    // The phone number (digits, without country code) and PIN the back end accepts; an empty
    // device name accepts any.
    QString number = QStringLiteral("2145557878");
    QString deviceName;
    QString pin = QStringLiteral("1234");
    // The answer of "prepare sign-in": false makes the core wait for the branding images, which
    // arrive after delayMs.
    bool prepareAnswer = true;
    // "incorrect" or "server": the service discovery fails while preparing.
    QString discoveryFailure;
    bool accessCodeBranded = false;
    bool authServiceAvailable = false;
    bool longLivedToken = false;
    // The back end's answer to a PIN request for an unknown number or device, and to a wrong PIN.
    QString pinRequestErrorCode = QStringLiteral("1001");
    QString pinRequestStatusCode = QStringLiteral("404");
    QString activationErrorCode = QStringLiteral("1002");
    QString activationStatusCode = QStringLiteral("401");
    // Fetching the login token at activation fails with this code (negative: it does not fail).
    int loginTokenError = -1;
    // The E911 disclosure is asked before the session opens; config 425 and 426.
    bool disclaimer = false;
    QString disclosureMode;
    QString disclosureUrl;
    // Config 0: the session opens in settings-only mode.
    bool settingsOnly = false;
    // The device is remembered: the session opens right after the sign-in window is prepared at
    // start-up, without a PIN.
    bool rememberedSignIn = false;
    // How long the back end takes to answer, in ms.
    int delayMs = 0;
    // The session controller's answer to a call link.
    bool callUrlAnswer = true;
    // What happens after the first session opened, step by step (comma-separated): "signout" and
    // "quit" trigger the program's Sign Out and Quit actions, "closeApplication" is the core's
    // request to close, "signin" signs the remembered device in again, "cancelEmergencyAddressUpdate"
    // reports the update of the emergency address cancelled, "carrierError" has the login handler
    // report a carrier error (code 1002, status 401) while signed in, "closeMainWindow" and
    // "pressCtrlQ" are the user closing the main window and pressing Ctrl+Q in it. Each step waits
    // for the session change of the step before (a step that changes no session: for itself), then
    // stepDelayMs.
    QString steps;
    int stepDelayMs = 200;
    // Calls and chats played on each opened session (steps of Sessions::SessionScript, comma-
    // separated), one every stepDelayMs.
    QString sessions;
    // Users who ask to see the signed-in user's presence, a second after each session opened.
    int presenceRequests = 0;
    // The demo run: the device is remembered (as rememberedSignIn) and each session opens with
    // the demo data (outside/ulm/Simulator/demo). The environment variable ULM_SIMULATOR_DEMO
    // set to anything but "0" turns it on as well.
    bool demo = false;
    // A file where the demo run saves a picture of the main window once it shows (PNG).
    QString grabFile;
    // The main window's view shown for the picture ("contactsView", ...; empty: the first one).
    QString grabView;
    // The other party of a chat answers each sent message with chatReplyText after this many ms
    // (negative: never; the demo run answers after 2 s unless set).
    int chatReplyDelayMs = -1;
    // The other party of a call the user places answers after this many ms (negative: never; the
    // demo run answers after 3 s unless set).
    int callAnswerDelayMs = -1;
    // The carrier's park service waits this long for the extension to be keyed after a call to
    // "**25" before it ends that call.
    int parkExtensionWaitMs = 60000;
    QString chatReplyText = QStringLiteral("Thanks, got it.");
    // The carrier's communication-controls mode (configuration value 5) of each opened session:
    // "always" opens every new call or chat in a window of its own, "api" those the API connection
    // starts; empty leaves the value unset (sessions open as tabs of the main window).
    QString sessionWindows;
    // The core runs in its Plenar desktop mode: among others, a session window searches the
    // contacts to add as participants. Off unless set.
    bool plenarMode = false;
    // Configuration values set on each opened session, after the demo's own: the ini file's
    // section [config], keyed by the value's number ("120=false"). "true" and "false" are read as
    // flags, anything else as text.
    QMap<int, QVariant> config;
};

class Simulator {
public:
    // The scenario in force: the environment's file, read at first use, or what a test set.
    static Scenario& scenario();
    static void setScenario(const Scenario& scenario);
    // Reads an ini file into a scenario (missing keys keep their defaults).
    static Scenario readScenario(const QString& iniPath);
    // The digits of a typed number without a leading country code 1.
    static QString digitsOf(const QString& number);
    // A session is opening: the scenario's data goes into it before the program sees it.
    static void sessionOpening(Sessions::SessionManagerBase& session);
};

} // namespace Ulm
