/*
 * Between climbs from the source until it meets an ancestor of the target, noting the steps up and
 * the names down; Follow replays that route from the copy.
 */
#include "platform/ui/CopiedRef.h"

#include <vector>

namespace zorvik {

TreeRoute TreeRoute::Between(const GameObject& from, const GameObject* to) {
    TreeRoute r;
    if (!to) return r;
    int up = 0;
    for (const Transform* a = &from.transform(); a; a = a->parent(), ++up) {
        // Is `a` an ancestor of `to` (or `to` itself)?
        std::vector<const std::string*> names;
        const Transform* t = &to->transform();
        while (t && t != a) {
            names.push_back(&t->gameObject().name());
            t = t->parent();
        }
        if (!t) continue;
        r.up = up;
        // Names were gathered from the target upwards, so they are joined in reverse: "Label",
        // then "Row", becomes "Row/Label".
        for (std::size_t i = names.size(); i-- > 0;) {
            if (!r.down.empty()) r.down += '/';
            r.down += *names[i];
        }
        return r;
    }
    return r;
}

GameObject* TreeRoute::Follow(const GameObject& from) const {
    if (!valid()) return nullptr;
    const Transform* a = &from.transform();
    for (int i = 0; i < up && a; ++i) a = a->parent();
    if (!a) return nullptr;
    // The target was the source itself or one of its ancestors.
    if (down.empty()) return &a->gameObject();
    Transform* t = a->Find(down);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace zorvik
