<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>Models::ErrorInfoModel</name>
    <message>
        <source>No connectivity</source>
        <translation>Keine Verbindung</translation>
    </message>
    <message>
        <source>No Network connection. Please verify your network connectivity and try again.</source>
        <translation>Keine Netzwerkverbindung. Bitte prüfen Sie Ihre Netzwerkverbindung und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Contact list version mismatch</source>
        <translation>Kontaktlistenversion passt nicht</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Wird installiert...</translation>
    </message>
    <message>
        <source>Install successful.</source>
        <translation>Installation erfolgreich.</translation>
    </message>
    <message>
        <source>Install successful, relaunching...</source>
        <translation>Installation erfolgreich, Neustart...</translation>
    </message>
    <message>
        <source>An error occurred, click &lt;a href=%1&gt;here&lt;/a&gt; for more details.</source>
        <translation>Ein Fehler ist aufgetreten, klicken Sie &lt;a href=%1&gt;hier&lt;/a&gt; für weitere Informationen.</translation>
    </message>
    <message>
        <source>If the problem persists please contact your system administrator or try to manually run the installer from the downloaded file.</source>
        <translation>Wenn das Problem weiterhin besteht, wenden Sie sich an Ihren Systemadministrator oder führen Sie das Installationsprogramm aus der heruntergeladenen Datei manuell aus.</translation>
    </message>
    <message>
        <source>Updating </source>
        <translation>Aktualisiere </translation>
    </message>
    <message>
        <source>Update Installation Error</source>
        <translation>Fehler bei der Installation des Updates</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Go to Downloaded File</source>
        <translation>Zur heruntergeladenen Datei</translation>
    </message>
    <message>
        <source>Initialization of the application failed!</source>
        <comment>ERROR DESCRIPTION Initialization of the application failed!</comment>
        <translation>Die Initialisierung der Anwendung ist fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Initialization Error</source>
        <comment>ERROR TITLE for Initialization of the application failed!</comment>
        <translation>Initialisierungsfehler</translation>
    </message>
    <message>
        <source>Unable to Show Content</source>
        <translation>Inhalt kann nicht angezeigt werden</translation>
    </message>
</context>
<context>
    <name>Dialogs::MessageWindow</name>
    <message>
        <source>Never ask again</source>
        <translation>Nicht mehr fragen</translation>
    </message>
</context>
<context>
    <name>QML::QmlHelper</name>
    <message>
        <source>Today</source>
        <translation>Heute</translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation>Gestern</translation>
    </message>
</context>
<context>
    <name>QML::About</name>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Version: %1</source>
        <translation>Programmversion: %1</translation>
    </message>
    <message>
        <source>version %1 build %2</source>
        <translation>Version %1 Build %2</translation>
    </message>
    <message>
        <source>build %1</source>
        <translation>Build %1</translation>
    </message>
</context>
<context>
    <name>KorvelAbout</name>
    <message>
        <source> from Korvel</source>
        <translation> von Korvel</translation>
    </message>
    <message>
        <source>%1 %2 %3. All rights reserved.</source>
        <translation>%1 %2 %3. Alle Rechte vorbehalten.</translation>
    </message>
</context>
<context>
    <name>Utils::Settings::GeneralPageHandler</name>
    <message>
        <source>Sign in automatically</source>
        <translation>Automatisch anmelden</translation>
    </message>
    <message>
        <source>Remember password</source>
        <translation>Passwort speichern</translation>
    </message>
    <message>
        <source>Open Tessel when my computer starts</source>
        <translation>Tessel beim Start des Computers öffnen</translation>
    </message>
    <message>
        <source>Update password</source>
        <translation>Passwort ändern</translation>
    </message>
    <message>
        <source>Update Channel</source>
        <translation>Update-Kanal</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>Empfohlen</translation>
    </message>
</context>
<context>
    <name>Utils::MenuActionStore</name>
    <message>
        <source>&amp;Edit</source>
        <comment>Edit menu title</comment>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>C&amp;alls</source>
        <comment>Calls menu title</comment>
        <translation>&amp;Anrufe</translation>
    </message>
    <message>
        <source>C&amp;opy</source>
        <comment>In Edit/ menu</comment>
        <translation>K&amp;opieren</translation>
    </message>
    <message>
        <source>Volume &amp;Up</source>
        <comment>In Calls/ menu</comment>
        <translation>&amp;Lauter</translation>
    </message>
    <message>
        <source>Audio Ca&amp;ll</source>
        <comment>In Communication/ and ../any_communication/ menus</comment>
        <translation>Audioan&amp;ruf</translation>
    </message>
</context>
<context>
    <name>Utils::MenuBarHandler</name>
    <message>
        <source>...</source>
        <translation>…</translation>
    </message>
</context>
<context>
    <name>Providers::ToggleAudioDeviceMenuHelper</name>
    <message>
        <source>Set Audio Device</source>
        <translation>Audiogerät festlegen</translation>
    </message>
    <message>
        <source>Audio Device</source>
        <translation>Audiogerät</translation>
    </message>
    <message>
        <source>Headset</source>
        <translation>Headset</translation>
    </message>
    <message>
        <source>Speakers</source>
        <translation>Lautsprecher</translation>
    </message>
</context>
<context>
    <name>Utils::CommunicationSessionUiHelper</name>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>(Owner)</source>
        <translation>(Besitzer)</translation>
    </message>
    <message>
        <source>Chat</source>
        <translation>Chat</translation>
    </message>
    <message>
        <source>Transfer Call</source>
        <translation>Anruf weiterleiten</translation>
    </message>
    <message>
        <source>Calling</source>
        <translation>Wird angerufen</translation>
    </message>
    <message>
        <source>Incoming Call</source>
        <translation>Eingehender Anruf</translation>
    </message>
    <message>
        <source>In a Call</source>
        <translation>Im Gespräch</translation>
    </message>
    <message>
        <source>On Hold</source>
        <translation>Gehalten</translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation>Getrennt</translation>
    </message>
</context>
</TS>
