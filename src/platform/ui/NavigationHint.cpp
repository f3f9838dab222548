/*
 * Finds an object's NavigationHint or adds one, so repeated calls share the same hint.
 */
#include "platform/ui/NavigationHint.h"

#include "platform/core/GameObject.h"

namespace zorvik {

NavigationHint& NavigationHint::On(GameObject& object) {
    if (NavigationHint* hint = object.GetComponent<NavigationHint>()) return *hint;
    return object.AddComponent<NavigationHint>();
}

}  // namespace zorvik
