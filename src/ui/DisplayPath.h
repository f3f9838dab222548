#pragma once
// A path shortened the way a file browser shortens it for a label with room for
// only so much: the last name (the folder or file the label is about) stays whole,
// the names nearest to both ends stay while there is room, and the ones between
// give way to a single "…". With `lines` of 2 the path may also break onto a
// second line after one of its slashes, which is tried before any name gives way.
// `fits` answers whether a candidate fits the label; the first candidate that does
// is returned, the path itself when it fits whole. When not even "…/" and the last
// name fit, that is returned all the same: the name is what the player needs to find.

#include <functional>
#include <string>
#include <string_view>

namespace zorvik {

std::string ShortenPathForDisplay(std::string_view path, const std::function<bool(std::string_view)>& fits,
                                  int lines = 1);

}  // namespace zorvik
