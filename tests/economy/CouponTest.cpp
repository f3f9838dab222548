/*
 * Checks how a typed coupon code is judged and paid, and how the coupon list is parsed. The
 * Coupons tests put a two-entry list into a live CouponManager, ask HasCoupon through Check,
 * redeem with InsertCoupon, and look at the wallet and the prefs, where a used code is marked
 * under its own key. The CouponFile tests need no world and call the static parser directly.
 */
#include <gtest/gtest.h>

#include "economy/EconomyFixture.h"
#include "platform/kit/ScoreReporter.h"
#include "progression/CouponManager.h"
#include "support/TempFolder.h"

using namespace zorvik;

namespace {

class Coupons : public test::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        coupons = &GameObject::Create("CouponManager").AddComponent<CouponManager>();
        coupons->coupons = {{"welcome", 100}, {"winter", 50}};
    }
    int Check(std::string_view code) {
        // HasCoupon answers through its out parameter; the -1 gives a fixed value to compare if it
        // leaves the parameter unwritten.
        int result = -1;
        coupons->HasCoupon(code, result);
        return result;
    }
    CouponManager* coupons = nullptr;
};

TEST_F(Coupons, AnUpperCaseCodeMatchesAndRedeemingTwicePaysOnce) {
    EXPECT_EQ(Check("WELCOME"), CouponResult::Valid);
    coupons->InsertCoupon("WELCOME");
    EXPECT_EQ(wallet->Coins(), 100);
    EXPECT_EQ(PlayerPrefs::GetString("welcome"), "assign");
    EXPECT_EQ(Check("welcome"), CouponResult::AlreadyRegistered);
    coupons->InsertCoupon("Welcome");
    EXPECT_EQ(wallet->Coins(), 100);
    // The mark is flushed at once and mirrored for the cloud record.
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetString("welcome"), "assign");
    EXPECT_TRUE(store->gameSave.Has(PlayerPrefsType::STRING, "welcome"));
}

TEST_F(Coupons, OfflineAndSignedOutAnswerBeforeTheListIsRead) {
    Reachability::SetOffline(true);
    EXPECT_EQ(Check("nothing"), CouponResult::Offline);
    Reachability::SetOffline(false);
    // Without a ScoreReporter in the world the sign-in check does not get in the way, which is why
    // the other tests can redeem. Once one exists and no frame has run, the answer is SignedOut.
    GameObject::Create("ScoreReporter").AddComponent<ScoreReporter>();  // signs in on a later frame
    EXPECT_EQ(Check("welcome"), CouponResult::SignedOut);
    Reachability::SetOffline(true);
    EXPECT_EQ(Check("welcome"), CouponResult::Offline);
}

TEST_F(Coupons, UnknownCodesChangeNothingAndAResetCouponCanBeEnteredAgain) {
    EXPECT_EQ(Check("summer"), CouponResult::Unknown);
    coupons->InsertCoupon("summer");
    EXPECT_EQ(wallet->Coins(), 0);
    // Surrounding spaces are dropped before the lookup, so this pays the 50 of "winter".
    coupons->InsertCoupon("  winter ");
    EXPECT_EQ(wallet->Coins(), 50);
    coupons->ResetCoupon("WINTER");
    EXPECT_FALSE(PlayerPrefs::HasKey("winter"));
    EXPECT_EQ(Check("winter"), CouponResult::Valid);
}

// Only the text "assign" marks a coupon as used. A key that already holds something else makes the
// code Unknown, neither Valid nor AlreadyRegistered, so redeeming cannot overwrite a setting that
// shares its name.
TEST_F(Coupons, AKeyHoldingAnotherTextIsPassedOver) {
    store->SavePlayerPrefsString("winter", "something else", false);
    EXPECT_EQ(Check("winter"), CouponResult::Unknown);
}

TEST(CouponFile, ParsesTheListAndRefusesBrokenOnes) {
    auto list = CouponManager::ParseCoupons(R"({"coupons": [{"key": " Hello ", "quarn_reward": 30}]})");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].key, "hello");
    EXPECT_EQ((*list)[0].quarn_reward, 30);
    // One bad entry refuses the whole list: an empty or non-text key, and a negative or fractional
    // reward. Each refusal must also give a reason in `why`.
    for (const char* bad : {"", "[]", R"({"coupons": 3})", R"({"coupons": [{"key": "", "quarn_reward": 1}]})",
                            R"({"coupons": [{"key": "a", "quarn_reward": -1}]})",
                            R"({"coupons": [{"key": "a", "quarn_reward": 1.5}]})", R"({"coupons": [{"key": 7}]})"}) {
        std::string why;
        EXPECT_FALSE(CouponManager::ParseCoupons(bad, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

TEST(CouponFile, TheShippedListIsValid) {
    auto text = test::ReadText(std::filesystem::path(ZORVIK_CONTENT_DIR) / "coupons.json");
    std::string why;
    auto list = CouponManager::ParseCoupons(text, &why);
    ASSERT_TRUE(list) << why;
    EXPECT_FALSE(list->empty());
}

}  // namespace
