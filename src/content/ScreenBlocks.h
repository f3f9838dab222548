#pragma once
// The building blocks of the screens: placing a widget on the 1080x1920
// reference canvas and the outlined label that stays readable over any sky.

#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zorvik {

inline RectTransform& RT(Component& c) { return *RectTransform::Of(c.gameObject()); }
inline RectTransform& RT(GameObject& g) { return *RectTransform::Of(g); }

// Anchors `rt` at one point of its parent and sizes it.
void Place(RectTransform& rt, Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot = {0.5f, 0.5f});

// Bold text that takes no taps; white with a dark outline unless told otherwise.
Text& Label(Transform* parent, std::string name, std::string_view text, int size, Vector2 anchor, Vector2 position,
            Vector2 box, Color color = Color::white(), bool outlined = true);

}  // namespace zorvik
