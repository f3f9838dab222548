/*
 * Turns typed coupon text into an answer code, a redemption or the undoing of one, and reads the
 * coupon list from JSON. Typed text and list keys pass through the same Normalise, so plain
 * equality compares them. HasCoupon only answers; InsertCoupon records the redemption under the
 * coupon's own key in the SavedGameManager and credits the coins, and ResetCoupon removes that
 * record again. The stored key is thus the only memory of a redemption here.
 */
#include "progression/CouponManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/json/JsonText.h"
#include "platform/kit/CoinManager.h"
#include "platform/kit/ScoreReporter.h"
#include "platform/services/Reachability.h"
#include "progression/SavedGameManager.h"

namespace zorvik {

void CouponManager::Awake() {
    if (!instance_.Claim(*this)) return;  // a duplicate on its way out
}

std::string CouponManager::Normalise(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t' || text[begin] == '\n' || text[begin] == '\r'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\n' ||
                           text[end - 1] == '\r'))
        --end;
    std::string out(text.substr(begin, end - begin));
    // Codes are ASCII; bytes of other scripts pass unchanged.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The connection and the sign-in are checked before the code, so an unusable code typed offline
// answers Offline, not Unknown. Without a ScoreReporter the sign-in check is skipped.
void CouponManager::HasCoupon(std::string_view text, int& result) {
    if (!Reachability::isOnline()) {
        result = CouponResult::Offline;
        return;
    }
    if (ScoreReporter* reporter = ScoreReporter::Instance(); reporter && !reporter->IsSignedIn()) {
        result = CouponResult::SignedOut;
        return;
    }
    SavedGameManager* store = SavedGameManager::Instance();
    const std::string code = Normalise(text);
    for (const CouponData& coupon : coupons) {
        if (coupon.key != code) continue;
        // An absent key is what makes a code redeemable: nothing is stored for a coupon until
        // InsertCoupon.
        if (!store || !store->HasPlayerPrefs(coupon.key)) {
            result = CouponResult::Valid;
            return;
        }
        // A key stored with other text than the mark gives neither answer; the search goes on and
        // ends at Unknown if no later entry fits.
        if (store->LoadPlayerPrefsString(coupon.key, "") == kRedeemedMark) {
            result = CouponResult::AlreadyRegistered;
            return;
        }
    }
    result = CouponResult::Unknown;
}

void CouponManager::InsertCoupon(std::string_view text) {
    SavedGameManager* store = SavedGameManager::Instance();
    if (!store) return;
    const std::string code = Normalise(text);
    for (const CouponData& coupon : coupons) {
        // A second call with the same code finds the key stored and pays nothing, whether or not
        // HasCoupon was asked first.
        if (coupon.key != code || store->HasPlayerPrefs(coupon.key)) continue;
        store->SavePlayerPrefsString(coupon.key, kRedeemedMark, true);
        if (CoinManager* wallet = CoinManager::Instance()) wallet->AddCoins(coupon.quarn_reward);
        return;
    }
}

void CouponManager::ResetCoupon(std::string_view text) {
    SavedGameManager* store = SavedGameManager::Instance();
    if (!store) return;
    const std::string code = Normalise(text);
    for (const CouponData& coupon : coupons) {
        if (coupon.key != code) continue;
        store->DeleteString(coupon.key);
        return;
    }
}

// Fails as a whole at the first bad entry and returns no partial list.
std::optional<std::vector<CouponData>> CouponManager::ParseCoupons(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<std::vector<CouponData>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    JsonError jerr;
    auto doc = ParseJson(text, &jerr);
    if (!doc) return fail("not JSON: " + jerr.message);
    if (!doc->is_object()) return fail("the coupon file is not an object");
    auto list = doc->find("coupons");
    if (list == doc->end() || !list->is_array()) return fail("\"coupons\" is not a list");
    std::vector<CouponData> out;
    for (const auto& item : *list) {
        if (!item.is_object()) return fail("a coupon is not an object");
        auto key = item.find("key");
        auto reward = item.find("quarn_reward");
        if (key == item.end() || !key->is_string()) return fail("a coupon has no \"key\" text");
        if (reward == item.end() || !reward->is_number_integer()) return fail("a coupon has no whole \"quarn_reward\"");
        CouponData coupon;
        coupon.key = Normalise(key->get<std::string>());
        // Tested after Normalise, so a key made of spaces alone counts as empty too.
        if (coupon.key.empty()) return fail("a coupon key is empty");
        const auto coins = reward->get<std::int64_t>();
        // Checked before narrowing to int: 1000000 passes, 1000001 and -1 are refused.
        if (coins < 0 || coins > 1'000'000) return fail("the reward of \"" + coupon.key + "\" is out of range");
        coupon.quarn_reward = static_cast<int>(coins);
        out.push_back(std::move(coupon));
    }
    return out;
}

}  // namespace zorvik
