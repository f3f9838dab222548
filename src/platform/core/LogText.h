#pragma once
// Bytes from outside (a server's answer, a file's text, a stored value) made fit for
// a log line: a damaged or hostile input must not write control characters, line
// breaks or invalid UTF-8 into the log, nor a megabyte into one line.

#include <cstddef>
#include <string>
#include <string_view>

namespace zorvik {

// The bytes with `\n`, `\r`, `\t`, `\\` and `"` escaped, other control characters,
// C1 controls and bytes that are not UTF-8 written as `\xNN`, and everything after
// the first `maxBytes` input bytes replaced by "... (<total> bytes)". Valid UTF-8
// text is kept as it is, cut only between characters.
std::string LogText(std::string_view bytes, std::size_t maxBytes = 80);

// Whether `text` is valid UTF-8 throughout, by the same rules: text that is not
// cannot go into a JSON document, whose writer refuses it.
bool IsValidUtf8(std::string_view text);

}  // namespace zorvik
