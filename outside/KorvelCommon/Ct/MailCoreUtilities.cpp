#include "outside/KorvelCommon/Ct/MailCoreUtilities.h"

#include <libetpan/libetpan.h>

#include <map>
#include <mutex>
#include <thread>

namespace KorvelCommon::Ct {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, MailCoreUtilities::TextMethod> logMethods;
    std::map<std::string, MailCoreUtilities::TextMethod> errorMethods;
};

Registry& registry()
{
    static Registry r;
    return r;
}

thread_local std::string tlsModule;

bool emit(std::map<std::string, MailCoreUtilities::TextMethod> Registry::*table, const std::string& module,
          const std::string& text)
{
    MailCoreUtilities::TextMethod method;
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        auto it = (registry().*table).find(module);
        if (it == (registry().*table).end() || !it->second)
            return false;
        method = it->second;
    }
    // Called outside the lock: a hook may well register or unregister.
    method(text.c_str());
    return true;
}

bool emitFromThread(bool (*fn)(const std::string&, const std::string&), const std::string& module,
                    const std::string& text)
{
    bool result = false;
    std::thread worker([&] { result = fn(module, text); });
    worker.join();
    return result;
}

} // namespace

void MailCoreUtilities::RegisterModule(const std::string& module)
{
    tlsModule = module;
}

void MailCoreUtilities::UnregisterModule()
{
    tlsModule.clear();
}

std::string MailCoreUtilities::CurrentModule()
{
    return tlsModule;
}

void MailCoreUtilities::RegisterErrorMethod(const std::string& module, TextMethod method)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().errorMethods[module] = std::move(method);
}

void MailCoreUtilities::UnregisterErrorMethod(const std::string& module)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().errorMethods.erase(module);
}

void MailCoreUtilities::RegisterLogMethod(const std::string& module, TextMethod method)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().logMethods[module] = std::move(method);
}

void MailCoreUtilities::UnregisterLogMethod(const std::string& module)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().logMethods.erase(module);
}

bool MailCoreUtilities::HasLogMethod(const std::string& module)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    return registry().logMethods.count(module) != 0;
}

bool MailCoreUtilities::HasErrorMethod(const std::string& module)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    return registry().errorMethods.count(module) != 0;
}

MailCoreError MailCoreUtilities::MailCoreCreateErrorFromIMAPCode(int libetpanResult)
{
    const char* text = "Unknown error";
    switch (libetpanResult) {
    case MAIL_NO_ERROR: text = "No error"; break;
    case MAIL_ERROR_CONNECT: text = "Connection error"; break;
    case MAIL_ERROR_LOGIN: text = "Login error"; break;
    case MAIL_ERROR_STREAM: text = "Stream error"; break;
    case MAIL_ERROR_PARSE: text = "Parse error"; break;
    case MAIL_ERROR_APPEND: text = "Append error"; break;
    case MAIL_ERROR_FOLDER_NOT_FOUND: text = "Folder not found"; break;
    case MAIL_ERROR_SSL: text = "SSL error"; break;
    case MAIL_ERROR_MEMORY: text = "Memory error"; break;
    case MAIL_ERROR_NOT_IMPLEMENTED: text = "Not implemented"; break;
    default: break;
    }
    return MailCoreError(libetpanResult, text);
}

bool MailCoreUtilities::EmitLog(const std::string& module, const std::string& text)
{
    return emit(&Registry::logMethods, module, text);
}

bool MailCoreUtilities::EmitError(const std::string& module, const std::string& text)
{
    return emit(&Registry::errorMethods, module, text);
}

bool MailCoreUtilities::EmitLogFromForeignThread(const std::string& module, const std::string& text)
{
    return emitFromThread(&MailCoreUtilities::EmitLog, module, text);
}

bool MailCoreUtilities::EmitErrorFromForeignThread(const std::string& module, const std::string& text)
{
    return emitFromThread(&MailCoreUtilities::EmitError, module, text);
}

} // namespace KorvelCommon::Ct
