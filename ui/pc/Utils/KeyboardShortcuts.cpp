#include "ui/pc/Utils/KeyboardShortcuts.h"

#include "outside/ulm/LoggingCategories.h"

#include <QMetaEnum>

namespace Utils {
namespace {

// "Shortcut::sQuit", or the number for a value without a name ("Shortcut::86").
QString shortcutName(int value)
{
    static const QString pattern = QStringLiteral("%1::%2");
    const QMetaEnum meta = QMetaEnum::fromType<KeyboardShortcuts::Shortcut>();
    const char* key = meta.valueToKey(value);
    return pattern.arg(QLatin1String(meta.name()), key ? QLatin1String(key) : QString::number(value));
}

} // namespace

QKeySequence KeyboardShortcuts::getShortcut(Shortcut shortcut)
{
    switch (shortcut) {
    case sNone: return QKeySequence();
    case sUndo: return QKeySequence(QKeySequence::Undo);
    case sRedo: return QKeySequence(QKeySequence::Redo);
    case sCopy: return QKeySequence(QKeySequence::Copy);
    case sCut: return QKeySequence(QKeySequence::Cut);
    case sPaste: return QKeySequence(QKeySequence::Paste);
    case sSelectAll: return QKeySequence(QKeySequence::SelectAll);
    case sEmoji: return QKeySequence(Qt::CTRL | Qt::META | Qt::Key_Space);
    case sFind: return QKeySequence(QKeySequence::Find);
    case sFindAgain: return QKeySequence(QKeySequence::FindNext);
    case sMinimize: return QKeySequence(Qt::CTRL | Qt::Key_M);
    case sCloseWindow: return QKeySequence(Qt::CTRL | Qt::Key_W);
    case sSelectNextTab: return QKeySequence(Qt::CTRL | Qt::Key_Tab);
    case sSelectPreviousTab: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab);
    case sNextWindow: return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Right);
    case sPreviousWindow: return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Left);
    case sZoomIn: return QKeySequence(Qt::CTRL | Qt::Key_Plus);
    case sZoomOut: return QKeySequence(Qt::CTRL | Qt::Key_Minus);
    case sAlwaysOnTop: return QKeySequence(Qt::CTRL | Qt::Key_T);
    case sSignOut: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
    case sPreferences: return QKeySequence(QKeySequence::Preferences);
    case sHelp: return QKeySequence(QKeySequence::HelpContents);
    case sQuit: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Q);
    case sNewChat: return QKeySequence(Qt::CTRL | Qt::Key_N);
    case sNewSpace: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N);
    case sNewContact: return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C);
    case sSetAsFavorite: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F);
    case sDeleteContact: return QKeySequence(Qt::CTRL | Qt::Key_Delete);
    case sNewGroup: return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G);
    case sMoveFirst: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up);
    case sMoveLast: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down);
    case sPullCall: return QKeySequence(Qt::CTRL | Qt::Key_P);
    case sParkCall: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P);
    case sRetrieveParkedCall: return QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_P);
    case sSaveProfile: return QKeySequence(QKeySequence::Save);
    case sDoNotDisturb: return QKeySequence(Qt::CTRL | Qt::Key_D);
    case sChat: return QKeySequence(Qt::CTRL | Qt::Key_1);
    case sCall: return QKeySequence(Qt::CTRL | Qt::Key_2);
    case sRovaCall: return QKeySequence(Qt::CTRL | Qt::Key_3);
    case sVideoCall: return QKeySequence(Qt::CTRL | Qt::Key_4);
    case sJoinRoom: return QKeySequence(Qt::CTRL | Qt::Key_5);
    case sInviteToVorra: return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_5);
    case sEmail: return QKeySequence(Qt::CTRL | Qt::Key_6);
    case sViewProfile: return QKeySequence(Qt::CTRL | Qt::Key_I);
    case sCallVoiceMail: return QKeySequence();
    case sRovaCallVoiceMail: return QKeySequence();
    case sVideoCallVoiceMail: return QKeySequence();
    case sMute: return QKeySequence(Qt::CTRL | Qt::Key_Space);
    case sVolumeUp: return QKeySequence(Qt::CTRL | Qt::Key_Greater);
    case sVolumeDown: return QKeySequence(Qt::CTRL | Qt::Key_Less);
    case sHoldCall: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H);
    case sInCallDialpad: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I);
    case sTransferToExecutive: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T);
    case sOpenShareSelector: return QKeySequence(Qt::CTRL | Qt::Key_U);
    case sStopShare: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U);
    case sAnswerIncomingCallWithAudio: return QKeySequence(Qt::CTRL | Qt::Key_7);
    case sAnswerIncomingCallWithVideo: return QKeySequence(Qt::CTRL | Qt::Key_8);
    case sDeclineIncomingCall: return QKeySequence(Qt::CTRL | Qt::Key_9);
    case sSendFile: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    case sPresenceAutomatic: return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Asterisk);
    case sPresenceAvailable: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A);
    case sPresenceAway: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Y);
    case sPresenceBusy: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B);
    case sPresenceOffline: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O);
    case sContacts: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    case sDialpad: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D);
    case sEnterpriseDirectory: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E);
    case sVorra: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R);
    case sSearch: return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S);
    case sHistoryMessages: return QKeySequence(Qt::CTRL | Qt::Key_F1);
    case sHistoryCalls: return QKeySequence(Qt::CTRL | Qt::Key_F2);
    case sHistoryVoicemails: return QKeySequence(Qt::CTRL | Qt::Key_F3);
    case sWebLinks1: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W);
    case sWebLinks2: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_2);
    case sWebLinks3: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_3);
    case sWebLinks4: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_4);
    case sHub: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U);
    case sShowMainWindow: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M);
    case sShowSessionDebugWindow: return QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_N);
    case sShowQmlLoggerWindow: return QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F11);
    case sShowStyleView: return QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | 0x96);
    case sStyleViewToggleFontSelector: return QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F);
    case sShowCallDebugInfoWindow: return QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_I);
    case sShowCallDebugInfoWindow2: return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J);
    case sShowCVSessionDebugWindow: return QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_L);
    case sCallDebugRenderSwitch: return QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_R);
    }
    qCCritical(appUi) << "Trying to get shortcut for nonexistent key " << shortcutName(shortcut) << ", giving empty";
    return QKeySequence();
}

} // namespace Utils
