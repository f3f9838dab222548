#pragma once
// StoreUIController: fills the store panel with its product rows on its first
// frame (the free-coins row, a magnet and a shield for 30 coins, the coin packs of
// the purchaser) and keeps the free-coins row following the game reward timer:
// grey with the time left while the reward waits, grey with "Wait" while no ad is
// ready, live otherwise. A finished ad pays the cut-down game reward through the
// reward popup and restarts the timer.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Geometry.h"
#include "world/ItemType.h"

namespace zorvik {

class Button;
class GameObject;
class InAppPurchaser;
class Text;
class Transform;
class UIManager;

class StoreUIController : public Behaviour {
    ZV_COMPONENT(StoreUIController)
public:
    static constexpr int kItemPrice = 30;

    // ---- Set in the scene ----
    // Each row has a child "Button" with a child "PriceString"; the coin pack also "CoinValue".
    Ref<GameObject> coinPackPrefab, adsPackPrefab, magnetPackPrefab, shieldPackPrefab;
    Ref<Text> magnetCnt, shieldCnt;
    Ref<Transform> productList;
    Ref<InAppPurchaser> purchaser;       // the live one on the first frame when not set
    Color adsBtnColor = Color::white();  // taken from the ads row's button when still white
    std::string adsBtnText;              // taken from its "PriceString" when still empty
    Ref<UIManager> uiMgr;                // found on the first frame when not set

    // (type, price in coins), raised by the magnet and shield rows. The rows buy from
    // the item stock themselves: the world below does not listen to the screens.
    static inline Event<ItemType, int> OnClickItemPurchase;

    void WatchRewardAds();
    void OnCompleteRewardedAdToEarnCoins();
    void OnCompleteRewardedAdToSkip();
    void OnClickMagnet();
    void OnClickShield();
    // The label the ads row shows while the reward waits `seconds`: "02:05", or "05:59:59" from an hour on.
    static std::string WaitText(double seconds);

protected:
    void Start() override;
    void Update() override;

private:
    GameObject& AddRow(const Ref<GameObject>& prefab);
    void RefreshAdsRow();
    void ClickSound();

    Ref<Button> adsButton_;
    Ref<Text> adsLabel_;
    long long shownSecond_ = -1;
    std::string waitLabel_;
};

// A coin pack row's button: asks the purchaser for its product.
class CoinPackRow : public Behaviour {
    ZV_COMPONENT(CoinPackRow)
public:
    std::string productName;
    Ref<InAppPurchaser> purchaser;       // the live one on the first frame when not set
    void OnClick();
};

}  // namespace zorvik
