#include "outside/ulm/Services/ShortcutDialController.h"

#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Services/GlobalHotkey.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Ulm {
namespace Services {

namespace {
// Configuration values that offer highlight to call (either), the user's switch and key, and the
// application setting that asks before a shortcut call.
constexpr int kConfigHighlightCall = 125;
constexpr int kConfigHighlightCallCarrier = 413;
constexpr int kUserHighlightCallEnabled = 59;
constexpr int kUserHighlightCallKeySequence = 60;
constexpr int kApplicationReviewBeforeDialing = 66;
// The longest selection taken as an address; a longer one is no number.
constexpr int kMaxSelection = 256;
} // namespace

ShortcutDialController::ShortcutDialController(QObject* parent)
    : QObject(parent)
{
}

ShortcutDialController::~ShortcutDialController() = default;

void ShortcutDialController::init(QObject* session)
{
    m_Session = session;
    shortcutKeySequenceChanged();
}

QKeySequence ShortcutDialController::wantedKey() const
{
    auto* session = qobject_cast<Sessions::SessionManagerBase*>(m_Session.data());
    if (!session)
        return {};
    Configuration::Config* config = session->getConfiguration();
    if (!config || !(config->value(kConfigHighlightCall).toBool() || config->value(kConfigHighlightCallCarrier).toBool()))
        return {};
    const Setting::Settings user(Setting::SettingKey::User, session->getUserLocalDataDb());
    const QVariant enabled = user.value(Setting::UserKey(kUserHighlightCallEnabled), false);
    if (!(enabled.toBool() || enabled.toString() == QLatin1String("true")))
        return {};
    const QString text = user.value(Setting::UserKey(kUserHighlightCallKeySequence), QString()).toString();
    return QKeySequence::fromString(text, QKeySequence::PortableText);
}

void ShortcutDialController::shortcutKeySequenceChanged()
{
    const QKeySequence key = wantedKey();
    if (key == m_Key)
        return;
    m_Key = key;
    // The desktop gives a key to the whole desktop only on X11; elsewhere (the tests' offscreen
    // platform) the key is kept without it.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (!m_Hotkey) {
        m_Hotkey = new GlobalHotkey(QString(), this);
        connect(m_Hotkey, &GlobalHotkey::pressed, this, &ShortcutDialController::pressed);
    }
    if (m_Hotkey->setKey(key)) {
        if (!key.isEmpty())
            qCInfo(appUi).noquote() << "core: the highlight-to-call key is" << key.toString();
    } else {
        qCWarning(appUi).noquote() << "core: the highlight-to-call key is not taken:" << m_Hotkey->error();
    }
}

bool ShortcutDialController::keyTakenOnDesktop() const
{
    return m_Hotkey && !m_Hotkey->key().isEmpty();
}

void ShortcutDialController::pressed()
{
    // The text the user selected (X11's primary selection), else what was copied.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    QString text = clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
    if (text.trimmed().isEmpty())
        text = clipboard->text(QClipboard::Clipboard);
    text = text.trimmed();
    if (text.isEmpty() || text.size() > kMaxSelection) {
        qCInfo(appUi).noquote() << "core: the highlight-to-call key was pressed with no number selected";
        return;
    }
    auto* session = qobject_cast<Sessions::SessionManagerBase*>(m_Session.data());
    const Setting::Settings application(Setting::SettingKey::Application,
                                        session ? session->getUserLocalDataDb() : nullptr);
    trigger(text, application.value(Setting::ApplicationKey(kApplicationReviewBeforeDialing), false).toBool());
}

bool ShortcutDialController::trigger(const QString& address, bool confirmationRequired)
{
    bool accepted = false;
    emit callToAddress(address, accepted, confirmationRequired);
    return accepted;
}

} // namespace Services
} // namespace Ulm
