#pragma once
// A cross-promotion card of the map selector: the store id it opens and its picture.

#include <memory>
#include <string>

#include "platform/render/Texture2D.h"

namespace zorvik {

struct MoreGameData {
    std::string bundleid;
    std::shared_ptr<Texture2D> image;
};

}  // namespace zorvik
