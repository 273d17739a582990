#pragma once

#include "outside/KorvelCommon/Ct/MailCoreError.h"

#include <functional>
#include <string>

namespace KorvelCommon::Ct {

// Process-wide hooks of the mail layer. Every library that uses the mail layer registers under its
// own module name; the mail layer calls the hooks from its own threads. All operations are safe to
// call from any thread.
class MailCoreUtilities {
public:
    using TextMethod = std::function<void(const char*)>;

    // Threads working for a module announce themselves.
    static void RegisterModule(const std::string& module);
    static void UnregisterModule();
    // The module the calling thread registered under (empty when none).
    static std::string CurrentModule();

    static void RegisterErrorMethod(const std::string& module, TextMethod method);
    static void UnregisterErrorMethod(const std::string& module);
    static void RegisterLogMethod(const std::string& module, TextMethod method);
    static void UnregisterLogMethod(const std::string& module);
    static bool HasLogMethod(const std::string& module);
    static bool HasErrorMethod(const std::string& module);

    static MailCoreError MailCoreCreateErrorFromIMAPCode(int libetpanResult);

    // What the mail layer does when it has something to say: calls the module's hook, if any.
    // Returns false when no hook is registered for the module.
    static bool EmitLog(const std::string& module, const std::string& text);
    static bool EmitError(const std::string& module, const std::string& text);

    // The same from a thread of the mail layer's own (joined before returning), as the real layer does.
    static bool EmitLogFromForeignThread(const std::string& module, const std::string& text);
    static bool EmitErrorFromForeignThread(const std::string& module, const std::string& text);
};

} // namespace KorvelCommon::Ct
