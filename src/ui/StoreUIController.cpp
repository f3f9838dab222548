#include "ui/StoreUIController.h"

#include <cmath>

#include <fmt/format.h>

#include "foundation/GameUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/kit/InAppPurchaser.h"
#include "platform/kit/PremiumFeatures.h"
#include "platform/kit/SoundManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"
#include "progression/GameRewardController.h"
#include "ui/AdDisplayer.h"
#include "ui/UIManager.h"
#include "world/ItemManager.h"

namespace zorvik {
namespace {

const Color kGrey = Color::Hex(0x8A8F99);
const Color kDarkOutline{60 / 255.0f, 60 / 255.0f, 60 / 255.0f, 1};

Text* ChildText(GameObject& row, std::string_view path) {
    Transform* t = row.transform().Find(path);
    return t ? t->gameObject().GetComponent<Text>() : nullptr;
}

Button* RowButton(GameObject& row) {
    Transform* t = row.transform().Find("Button");
    return t ? t->gameObject().GetComponent<Button>() : nullptr;
}

}  // namespace

std::string StoreUIController::WaitText(double seconds) {
    const auto total = static_cast<long long>(std::max(0.0, std::floor(seconds)));
    if (total >= 3600) return fmt::format("{:02}:{:02}:{:02}", total / 3600 % 24, total / 60 % 60, total % 60);
    return fmt::format("{:02}:{:02}", total / 60 % 60, total % 60);
}

GameObject& StoreUIController::AddRow(const Ref<GameObject>& prefab) {
    GameObject& row = Instantiate(*prefab, productList.Get());
    row.SetActive(true);
    row.transform().SetLocalScale({1, 1, 1});
    Vector3 p = row.transform().localPosition();
    row.transform().SetLocalPosition({p.x, p.y, 0});
    return row;
}

void StoreUIController::Start() {
    if (!uiMgr) uiMgr = FindObjectOfType<UIManager>();
    if (!purchaser) purchaser = InAppPurchaser::Instance();
    if (!productList) return;
    if (adsPackPrefab) {
        GameObject& row = AddRow(adsPackPrefab);
        if (Button* b = RowButton(row)) {
            adsButton_ = b;
            if (Image* image = b->gameObject().GetComponent<Image>(); image && adsBtnColor == Color::white())
                adsBtnColor = image->color();
            b->onClick().AddListener(this, &StoreUIController::WatchRewardAds);
        }
        adsLabel_ = ChildText(row, "Button/PriceString");
        if (Text* label = adsLabel_.Get(); label && adsBtnText.empty()) adsBtnText = label->text();
    }
    ItemManager* items = ItemManager::Instance();
    if (magnetPackPrefab) {
        GameObject& row = AddRow(magnetPackPrefab);
        if (Button* b = RowButton(row)) b->onClick().AddListener(this, &StoreUIController::OnClickMagnet);
    }
    if (shieldPackPrefab) {
        GameObject& row = AddRow(shieldPackPrefab);
        if (Button* b = RowButton(row)) b->onClick().AddListener(this, &StoreUIController::OnClickShield);
    }
    if (Text* t = magnetCnt.Get(); t && items) t->SetText(std::to_string(items->MagnetCount()));
    if (Text* t = shieldCnt.Get(); t && items) t->SetText(std::to_string(items->ShieldCount()));
    if (InAppPurchaser* seller = purchaser.Get(); seller && coinPackPrefab) {
        for (const CoinPack& pack : seller->coinPacks) {
            GameObject& row = AddRow(coinPackPrefab);
            if (Text* t = ChildText(row, "CoinValue")) t->SetText(GameUtils::CommaText(pack.coinValue) + " pcs");
            if (Text* t = ChildText(row, "Button/PriceString")) t->SetText(pack.priceString);
            if (Button* b = RowButton(row)) {
                auto& buyer = b->gameObject().AddComponent<CoinPackRow>();
                buyer.productName = pack.productName;
                buyer.purchaser = seller;
                b->onClick().AddListener(&buyer, &CoinPackRow::OnClick);
            }
        }
    }
    RefreshAdsRow();
}

void StoreUIController::Update() { RefreshAdsRow(); }

void StoreUIController::RefreshAdsRow() {
    Button* button = adsButton_.Get();
    if (!button) return;
    Image* image = button->gameObject().GetComponent<Image>();
    Outline* outline = button->gameObject().GetComponent<Outline>();
    auto look = [&](bool live, Color color, Color edge, std::string_view label) {
        if (button->interactable() != live) button->SetInteractable(live);
        if (image) image->SetColor(color);
        if (outline) outline->SetEffectColor(edge);
        if (Text* t = adsLabel_.Get(); t && t->text() != label) t->SetText(label);
    };
    GameRewardController* reward = GameRewardController::Instance();
    AdDisplayer* ads = AdDisplayer::Instance();
    const double wait = reward ? reward->TimeUntilReward() : 0;
    if (wait > 0) {
        // The time left is written again only when its shown second changes.
        const auto second = static_cast<long long>(std::floor(wait));
        if (second != shownSecond_) {
            shownSecond_ = second;
            waitLabel_ = WaitText(wait);
        }
        look(false, kGrey, kDarkOutline, waitLabel_);
    } else if (PremiumFeatures::IsEnabled() && ads && ads->CanShowRewardedAd() && ads->watchAdToEarnCoins) {
        look(true, adsBtnColor, Color::white(), adsBtnText);
    } else {
        look(false, kGrey, kDarkOutline, "Wait");
    }
}

void StoreUIController::ClickSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->button);
}

void StoreUIController::WatchRewardAds() {
    ClickSound();
    AdDisplayer* ads = AdDisplayer::Instance();
    if (!ads) return;
    ads->ClearRewardAdToEarnCoinsDelegate();
    AdDisplayer::CompleteRewardedAdToEarnCoins.Add(this, &StoreUIController::OnCompleteRewardedAdToEarnCoins);
    AdDisplayer::CompleteRewardedAdToSkip.Add(this, &StoreUIController::OnCompleteRewardedAdToSkip);
    ads->ShowRewardedAdToEarnCoins(nullptr);
}

void StoreUIController::OnCompleteRewardedAdToEarnCoins() {
    AdDisplayer::CompleteRewardedAdToEarnCoins.Remove(this, &StoreUIController::OnCompleteRewardedAdToEarnCoins);
    AdDisplayer::CompleteRewardedAdToSkip.Remove(this, &StoreUIController::OnCompleteRewardedAdToSkip);
    GameRewardController* reward = GameRewardController::Instance();
    if (!reward) return;
    const int coins = GameRewardController::CutDown(reward->GetRandomReward());
    if (UIManager* ui = uiMgr.Get()) ui->ShowRewardUI(coins);
    reward->ResetNextRewardTime();
}

void StoreUIController::OnCompleteRewardedAdToSkip() {
    AdDisplayer::CompleteRewardedAdToEarnCoins.Remove(this, &StoreUIController::OnCompleteRewardedAdToEarnCoins);
    AdDisplayer::CompleteRewardedAdToSkip.Remove(this, &StoreUIController::OnCompleteRewardedAdToSkip);
}

void StoreUIController::OnClickMagnet() {
    ClickSound();
    OnClickItemPurchase.Invoke(ItemType::Magnet, kItemPrice);
    ItemManager* items = ItemManager::Instance();
    if (!items) return;
    items->OnPurchaseItem(ItemType::Magnet, kItemPrice);
    if (Text* t = magnetCnt.Get()) t->SetText(std::to_string(items->MagnetCount()));
}

void StoreUIController::OnClickShield() {
    ClickSound();
    OnClickItemPurchase.Invoke(ItemType::Shield, kItemPrice);
    ItemManager* items = ItemManager::Instance();
    if (!items) return;
    items->OnPurchaseItem(ItemType::Shield, kItemPrice);
    if (Text* t = shieldCnt.Get()) t->SetText(std::to_string(items->ShieldCount()));
}

void CoinPackRow::OnClick() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->button);
    if (InAppPurchaser* seller = purchaser.Get()) seller->Purchase(productName);
}

}  // namespace zorvik
