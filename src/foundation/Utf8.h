#pragma once
// Text is UTF-8 throughout the game. Lengths that the utilities count are in
// characters (code points), so a cut never splits a character in two.

#include <cstddef>
#include <string>
#include <string_view>

namespace zorvik::utf8 {

// Characters in `text`; a malformed byte counts as one character.
std::size_t Length(std::string_view text);
// The first `count` characters of `text`.
std::string_view Prefix(std::string_view text, std::size_t count);
// `bytes` with every malformed sequence replaced by U+FFFD.
std::string Sanitize(std::string_view bytes);

}  // namespace zorvik::utf8
