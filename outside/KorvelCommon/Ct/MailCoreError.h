#pragma once

#include <string>

namespace KorvelCommon::Ct {

// An error of the mail layer: a libetpan result code and its text.
struct MailCoreError {
    int code = 0;
    std::string text;

    MailCoreError() = default;
    MailCoreError(int c, std::string t) : code(c), text(std::move(t)) {}

    const std::string& getText() const { return text; }
    bool isError() const { return code != 0; }
};

} // namespace KorvelCommon::Ct

namespace Ct = KorvelCommon::Ct;
