/*
 * Takes a key combination for the whole X11 desktop by grabbing it on the root window over a
 * private xcb connection. setKey gives up the old grab, opens the connection if there is none,
 * translates the Qt key to the keycodes of the present keyboard and grabs them. From then on a
 * socket notifier runs readEvents, which turns matching key presses into the pressed signal. The
 * connection outlives a change of key; it closes with the object or when the display goes away.
 */
#include "outside/ulm/Services/GlobalHotkey.h"

#include "outside/ulm/LoggingCategories.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <dlfcn.h>

#include <cstdlib>
#include <type_traits>
#include <vector>

namespace Ulm {
namespace Services {

namespace {

// The calls of libxcb this object makes, looked up once in the library (which the X11 platform of
// Qt has loaded already where this is used).
struct Xcb {
    decltype(&xcb_connect) connect = nullptr;
    decltype(&xcb_disconnect) disconnect = nullptr;
    decltype(&xcb_connection_has_error) hasError = nullptr;
    decltype(&xcb_get_setup) setup = nullptr;
    decltype(&xcb_setup_roots_iterator) roots = nullptr;
    decltype(&xcb_screen_next) nextScreen = nullptr;
    decltype(&xcb_get_file_descriptor) fileDescriptor = nullptr;
    decltype(&xcb_poll_for_event) pollForEvent = nullptr;
    decltype(&xcb_grab_key_checked) grabKey = nullptr;
    decltype(&xcb_ungrab_key) ungrabKey = nullptr;
    decltype(&xcb_request_check) requestCheck = nullptr;
    decltype(&xcb_flush) flush = nullptr;
    decltype(&xcb_get_keyboard_mapping) keyboardMapping = nullptr;
    decltype(&xcb_get_keyboard_mapping_reply) keyboardMappingReply = nullptr;
    decltype(&xcb_get_keyboard_mapping_keysyms) keysyms = nullptr;
    decltype(&xcb_get_keyboard_mapping_keysyms_length) keysymsLength = nullptr;
    // True only when the library opened and each of the calls above was found, so one check before
    // use covers all the pointers.
    bool loaded = false;
};

const Xcb& xcb()
{
    // The lookup runs on the first use and its result is kept for the life of the process, a
    // failed one too: a library that was not found is not looked for again.
    static const Xcb calls = [] {
        Xcb x;
        void* library = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return x;
        bool all = true;
        const auto take = [&](auto& member, const char* name) {
            member = reinterpret_cast<std::remove_reference_t<decltype(member)>>(dlsym(library, name));
            all = all && member;
        };
        take(x.connect, "xcb_connect");
        take(x.disconnect, "xcb_disconnect");
        take(x.hasError, "xcb_connection_has_error");
        take(x.setup, "xcb_get_setup");
        take(x.roots, "xcb_setup_roots_iterator");
        take(x.nextScreen, "xcb_screen_next");
        take(x.fileDescriptor, "xcb_get_file_descriptor");
        take(x.pollForEvent, "xcb_poll_for_event");
        take(x.grabKey, "xcb_grab_key_checked");
        take(x.ungrabKey, "xcb_ungrab_key");
        take(x.requestCheck, "xcb_request_check");
        take(x.flush, "xcb_flush");
        take(x.keyboardMapping, "xcb_get_keyboard_mapping");
        take(x.keyboardMappingReply, "xcb_get_keyboard_mapping_reply");
        take(x.keysyms, "xcb_get_keyboard_mapping_keysyms");
        take(x.keysymsLength, "xcb_get_keyboard_mapping_keysyms_length");
        x.loaded = all;
        return x;
    }();
    return calls;
}

// The key's symbol on an unshifted keyboard (letters in lower case); 0 for a key this object does
// not take.
xcb_keysym_t keysymOf(int key)
{
    // Qt numbers letters by their capitals, X11 symbols here by the small ones: Qt::Key_C is Key_A
    // + 2 and gives 0x61 + 2 = 0x63. In the same way F5 gives 0xffbe + 4 = 0xffc2.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 0x61 + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 0x30 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0xffbe + (key - Qt::Key_F1);
    if (key == Qt::Key_Space)
        return 0x20;
    return 0;
}

// The modifiers that tell one combination from another (Num Lock and Caps Lock do not).
constexpr uint16_t kMeaningful = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
// A grab matches one exact modifier state, so each combination is grabbed four times: plain, with
// Caps Lock, with Num Lock (usually modifier 2) and with both. Grabbing and releasing must walk
// the same list.
constexpr uint16_t kIgnored[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

uint16_t modifiersOf(int combination)
{
    uint16_t mods = 0;
    if (combination & Qt::ShiftModifier)
        mods |= XCB_MOD_MASK_SHIFT;
    if (combination & Qt::ControlModifier)
        mods |= XCB_MOD_MASK_CONTROL;
    if (combination & Qt::AltModifier)
        mods |= XCB_MOD_MASK_1;
    if (combination & Qt::MetaModifier)
        mods |= XCB_MOD_MASK_4;
    return mods;
}

} // namespace

struct GlobalHotkey::X {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    std::unique_ptr<QSocketNotifier> notifier;
    // The combination taken: its keys (a symbol may sit on several) and modifiers.
    std::vector<xcb_keycode_t> keycodes;
    uint16_t modifiers = 0;

    ~X()
    {
        // The notifier watches the connection's descriptor, which disconnecting closes, so it has
        // to go first.
        notifier.reset();
        if (connection)
            xcb().disconnect(connection);
    }
};

GlobalHotkey::GlobalHotkey(const QString& display, QObject* parent)
    : QObject(parent)
    , m_Display(display)
{
}

GlobalHotkey::~GlobalHotkey()
{
    release();
}

// Ends the grabs but keeps the connection for the next key. Clearing the keycodes makes a second
// call harmless.
void GlobalHotkey::release()
{
    if (!m_X || !m_X->connection)
        return;
    for (xcb_keycode_t keycode : m_X->keycodes)
        for (uint16_t ignored : kIgnored)
            xcb().ungrabKey(m_X->connection, keycode, m_X->root, m_X->modifiers | ignored);
    // xcb only buffers requests; without the flush the server might hear of the release much
    // later.
    xcb().flush(m_X->connection);
    m_X->keycodes.clear();
}

bool GlobalHotkey::setKey(const QKeySequence& key)
{
    // The old key goes before the new one is looked at, so a setKey that fails leaves no key
    // taken, not the former one.
    release();
    m_Key = QKeySequence();
    m_Error.clear();
    if (key.isEmpty())
        return true;
    // Only the first combination of a sequence counts: "Ctrl+K, Ctrl+C" is taken as Ctrl+K.
    const int combination = key[0];
    const xcb_keysym_t keysym = keysymOf(combination & ~Qt::KeyboardModifierMask);
    const uint16_t modifiers = modifiersOf(combination);
    // At least one modifier is required, as a grabbed bare key would no longer reach the other
    // programs.
    if (!keysym || !modifiers) {
        m_Error = QStringLiteral("%1 cannot be taken for the whole desktop").arg(key.toString());
        return false;
    }
    if (!xcb().loaded) {
        m_Error = QStringLiteral("the X11 client library is not available");
        return false;
    }
    if (!m_X) {
        // Built in a local and moved to m_X only when complete. Each early return destroys it,
        // which closes the connection, and the next setKey starts afresh.
        auto x = std::make_unique<X>();
        int screen = 0;
        const QByteArray display = m_Display.toLocal8Bit();
        // A null name makes the library use $DISPLAY. The screen number comes out of the name:
        // ":0.1" sets screen to 1, and the loop below steps to that root.
        x->connection = xcb().connect(display.isEmpty() ? nullptr : display.constData(), &screen);
        if (!x->connection || xcb().hasError(x->connection)) {
            m_Error = QStringLiteral("the X display cannot be reached");
            return false;
        }
        xcb_screen_iterator_t it = xcb().roots(xcb().setup(x->connection));
        for (int i = 0; i < screen && it.rem; ++i)
            xcb().nextScreen(&it);
        if (!it.rem) {
            m_Error = QStringLiteral("the X display has no such screen");
            return false;
        }
        x->root = it.data->root;
        x->notifier = std::make_unique<QSocketNotifier>(xcb().fileDescriptor(x->connection), QSocketNotifier::Read);
        connect(x->notifier.get(), &QSocketNotifier::activated, this, &GlobalHotkey::readEvents);
        m_X = std::move(x);
    }

    // The keys that carry the symbol on this keyboard.
    const xcb_setup_t* setup = xcb().setup(m_X->connection);
    // Both ends are included: keycodes 8 to 255 make 248, which still fits the one-byte count of
    // the request.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb().keyboardMappingReply(
        m_X->connection, xcb().keyboardMapping(m_X->connection, setup->min_keycode, static_cast<uint8_t>(count)),
        nullptr);
    std::vector<xcb_keycode_t> keycodes;
    if (mapping && mapping->keysyms_per_keycode > 0) {
        const xcb_keysym_t* syms = xcb().keysyms(mapping);
        const int length = xcb().keysymsLength(mapping);
        const int per = mapping->keysyms_per_keycode;
        // The symbols lie in one flat list, a row of "per" entries for each keycode. With 7 per
        // row and a lowest keycode of 8, i = 14 is keycode 8 + 14 / 7 = 10. Only the unshifted and
        // shifted columns are searched, and the break keeps a key from being listed twice.
        for (int i = 0; i + per <= length && i / per < count; i += per)
            for (int column = 0; column < per && column < 2; ++column)
                if (syms[i + column] == keysym) {
                    keycodes.push_back(static_cast<xcb_keycode_t>(setup->min_keycode + i / per));
                    break;
                }
    }
    std::free(mapping);
    if (keycodes.empty()) {
        m_Error = QStringLiteral("%1 has no key on this keyboard").arg(key.toString());
        return false;
    }

    bool taken = true;
    for (xcb_keycode_t keycode : keycodes)
        for (uint16_t ignored : kIgnored) {
            // The checked grab waits for the server's verdict: null means granted, anything else
            // is an error that must be freed.
            xcb_generic_error_t* error = xcb().requestCheck(
                m_X->connection, xcb().grabKey(m_X->connection, 1, m_X->root, modifiers | ignored, keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            if (error) {
                taken = false;
                std::free(error);
            }
        }
    // Stored even when a grab was refused, because release() needs them to undo those that were
    // granted.
    m_X->keycodes = keycodes;
    m_X->modifiers = modifiers;
    if (!taken) {
        release();
        m_Error = QStringLiteral("%1 is held by another program").arg(key.toString());
        return false;
    }
    // Set before the queue is read, so a receiver of pressed already finds the new key in key().
    m_Key = key;
    // Events read while waiting for the answers wait in the library's queue, not on the socket.
    readEvents();
    return true;
}

void GlobalHotkey::readEvents()
{
    if (!m_X || !m_X->connection)
        return;
    bool hit = false;
    while (xcb_generic_event_t* event = xcb().pollForEvent(m_X->connection)) {
        // The top bit only marks events sent by another client; the lower seven hold the type.
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
            const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
            for (xcb_keycode_t keycode : m_X->keycodes)
                if (press->detail == keycode && (press->state & kMeaningful) == m_X->modifiers)
                    hit = true;
        }
        std::free(event);
    }
    // Polling returns null both for an empty queue and for a broken connection, so the difference
    // is asked for after the loop.
    if (xcb().hasError(m_X->connection)) {
        // The display went away: nothing more comes from it.
        qCWarning(appUi).noquote() << "core: the connection to the X display for the global shortcut ended";
        m_X.reset();
        m_Key = QKeySequence();
        return;
    }
    // Several presses read in one go give one signal. It comes last because a receiver may call
    // setKey and change the list of keycodes walked above.
    if (hit)
        emit pressed();
}

} // namespace Services
} // namespace Ulm
