#pragma once
// The small steps the screen manager's files share: showing or hiding a panel
// that may be missing from the scene, and writing a label that may be missing.

#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/services/Reachability.h"

namespace zorvik::screens {

inline void Show(const Ref<GameObject>& o, bool show) {
    if (GameObject* g = o.Get(); g && g->activeSelf() != show) g->SetActive(show);
}
// Shows or hides the object a component sits on.
template <class T>
void ShowOf(const Ref<T>& c, bool show) {
    if (T* t = c.Get()) Show(Ref<GameObject>(t->gameObject()), show);
}
inline bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
template <class T>
void Write(const Ref<T>& t, std::string_view s) {
    if (T* text = t.Get()) text->SetText(s);
}
inline bool HasInternet() { return Reachability::internetReachability() != NetworkReachability::NotReachable; }

}  // namespace zorvik::screens
