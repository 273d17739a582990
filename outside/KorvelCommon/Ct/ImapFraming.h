#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace KorvelCommon::Ct {

// How IMAP frames its responses: a response is one line, except that a line ending in a literal
// announcement "{n}" (or "{n+}") is followed by exactly n bytes of data and then continues on.
// Byte patterns inside literals mean nothing; only the announced sizes count.
namespace ImapFraming {

// The most one answer may hold, its literals included: a literal announced beyond it cannot be
// data any command of ours asks for, and ends the answer as an error instead of being awaited.
constexpr std::size_t MaxAnswerSize = std::size_t(256) << 20;

// The size of the literal announced at the end of a line (its line end included or not), if any.
std::optional<std::size_t> literalSizeAtLineEnd(std::string_view line);

// Cuts a raw response text into whole responses (each with its literals and its final line end).
// A tail that is not a complete response (a cut literal, no line end) comes last, as it is.
std::vector<std::string_view> splitResponses(std::string_view raw);

// The response without its final line end.
std::string_view withoutLineEnd(std::string_view response);

} // namespace ImapFraming
} // namespace KorvelCommon::Ct

namespace Ct = KorvelCommon::Ct;
