#pragma once
// StorePanel: the store over the screens. Its goods come with the store's
// own rows; the shortage and purchase lines on it are the ShopMessages'.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class GameObject;

class StorePanel : public Behaviour {
    ZV_COMPONENT(StorePanel)
public:
    // ---- Set in the scene ----
    Ref<GameObject> storeUI;

    void Show();
    void Hide();
    bool IsShown() const;
};

}  // namespace zorvik
