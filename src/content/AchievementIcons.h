#pragma once
// The achievements' icons, drawn into small textures from a motif name. An achieved
// icon is a round gold medal with the motif stamped on it; a locked one is a grey
// hexagon with a padlock, so the two differ in outline as well as in colour.

#include <string_view>

#include "platform/ui/Image.h"

namespace zorvik::AchievementIcons {

// Motifs: arrow, star, crown, target, feather, coin, map, flag, bolt, eye, skull, gift,
// play, shield, magnet, person. An unknown name draws a star. Each call draws a new texture:
// callers share one per motif.
Sprite Achieved(std::string_view motif);
Sprite Locked();
bool IsMotif(std::string_view motif);

}  // namespace zorvik::AchievementIcons
