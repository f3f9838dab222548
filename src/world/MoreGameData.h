#pragma once
// A cross-promotion card of the map selector: the store id it opens, its picture
// and the game's name under it.

#include <memory>
#include <string>

#include "platform/render/Texture2D.h"

namespace zorvik {

struct MoreGameData {
    std::string bundleid;
    std::shared_ptr<Texture2D> image;
    std::string title;
};

}  // namespace zorvik
