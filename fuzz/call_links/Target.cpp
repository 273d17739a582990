// Call links from second starts, which any local process of the user can send: the message's
// links, their decoding and normalising, and the SIP and tel URI parser behind the check.

#include "outside/hx2/Sip/Uri.h"
#include "ui/pc/Startup/CallUrls.h"

#include <QLoggingCategory>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
        return true;
    }();
    (void)quiet;
    // The program reads messages of at most 8192 characters.
    if (size > 16384)
        return 0;
    const QString message = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    for (const Startup::MessageUrl& url : Startup::callUrlsInMessage(message)) {
        if (url.url.isEmpty() || message.indexOf(url.url) < 0)
            std::abort(); // a link is a piece of the message
        const Startup::CallUriCheck check = Startup::examineCallUri(url.url);
        // A valid link always hands the controller an address the parser accepts in some form.
        if (check.outcome == Startup::CallUriCheck::Outcome::Valid && check.address.isEmpty())
            std::abort();
    }
    (void)Hx::Sip::parseUri(message);
    (void)Startup::examineCallUri(message);
    return 0;
}
