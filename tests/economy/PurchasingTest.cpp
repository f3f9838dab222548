/*
 * Follows purchases from request to payout in the simulated store. InAppPurchaser opens a pending
 * purchase, the test confirms or cancels it through InAppPurchasing, and a following Frame()
 * delivers the outcome to the wallet, the ad removal or the PurchaseFailed event. Receipts go to a
 * file apart from the prefs, and it is from them that a restore works after a wipe.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "economy/EconomyFixture.h"
#include "platform/kit/InAppPurchaser.h"
#include "support/LogCapture.h"

using namespace zorvik;

namespace {

class Purchases : public test::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        GameObject& obj = GameObject::Create("InAppPurchaser");
        // Kept inactive until the packs and the ad removal product are filled in, so the component
        // starts up with its full product list.
        obj.SetActive(false);
        purchaser = &obj.AddComponent<InAppPurchaser>();
        purchaser->coinPacks = {{"pack_small", 500, "$0.99"}, {"pack_large", 7500, "$9.99"}};
        purchaser->removeAdsProductName = "remove_ads";
        purchaser->removeAdsPriceString = "$2.99";
        obj.SetActive(true);
        InAppPurchaser::PurchaseFailed.Add(&Failed);
        failures = 0;
    }
    void TearDown() override {
        // PurchaseFailed is static and outlives the fixture; a handler left registered would be
        // added again by the next test and count each failure twice.
        InAppPurchaser::PurchaseFailed.Remove(&Failed);
        EconomyFixture::TearDown();
    }
    static void Failed(const std::string&, const std::string&) { ++failures; }
    // Static because the handler is a plain function without a fixture instance, so SetUp has to
    // zero it for each test.
    static inline int failures = 0;
    InAppPurchaser* purchaser = nullptr;
};

TEST_F(Purchases, AConfirmedCoinPackCreditsItsCoinsOnALaterFrameAndKeepsAReceipt) {
    purchaser->Purchase("pack_large");
    ASSERT_NE(InAppPurchasing::PendingPurchase(), nullptr);
    EXPECT_EQ(InAppPurchasing::PendingPurchase()->price, "$9.99");
    InAppPurchasing::ConfirmPurchase();
    EXPECT_EQ(wallet->Coins(), 0) << "never inside the call";
    Frame();
    EXPECT_EQ(wallet->Coins(), 7500);
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetInt(CoinManager::kCoinsKey), 7500) << "flushed with the purchase";
    auto receipts = InAppPurchasing::LoadReceipts();
    ASSERT_EQ(receipts.size(), 1u);
    EXPECT_EQ(receipts[0].product, "pack_large");
    EXPECT_EQ(receipts[0].time, "2026-12-23T12:00:00Z");
}

TEST_F(Purchases, CancellingChangesNothing) {
    purchaser->PurchaseRemoveAds();
    InAppPurchasing::CancelPurchase();
    Frame();
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(Advertising::IsAdRemoved());
    EXPECT_EQ(wallet->Coins(), 0);
    // A cancelled purchase leaves no receipts file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(InAppPurchasing::ReceiptsPath()));
    // An unknown product fails through the same event as a cancelled one, and nothing becomes
    // pending.
    purchaser->Purchase("no_such_pack");
    Frame();
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(InAppPurchasing::PendingPurchase(), nullptr);
}

TEST_F(Purchases, RestoreBringsTheAdRemovalBackAfterAWipeButNoCoins) {
    purchaser->PurchaseRemoveAds();
    InAppPurchasing::ConfirmPurchase();
    // No frame is needed between the two purchases: confirming the first makes room for the
    // second, and the single Frame() below delivers both.
    purchaser->Purchase("pack_small");
    InAppPurchasing::ConfirmPurchase();
    Frame();
    EXPECT_TRUE(Advertising::IsAdRemoved());
    EXPECT_EQ(wallet->Coins(), 500);
    store->DeleteAll();
    // The wallet reads its coins again after the wipe; otherwise the 500 it already held could
    // hide whether the restore paid anything.
    wallet->Restore();
    EXPECT_FALSE(Advertising::IsAdRemoved());
    purchaser->RestorePurchase();
    Frame();
    EXPECT_TRUE(Advertising::IsAdRemoved());
    EXPECT_EQ(wallet->Coins(), 0) << "a consumable is not restored";
}

TEST_F(Purchases, ADamagedReceiptsFileIsSetAsideNotLost) {
    // The folder of the receipts file may not exist before a first purchase, and the broken file
    // has to be in place before one is made.
    std::filesystem::create_directories(std::filesystem::path(InAppPurchasing::ReceiptsPath()).parent_path());
    test::WriteText(InAppPurchasing::ReceiptsPath(), "{\"receipts\": [ broken");
    test::LogCapture log;
    purchaser->Purchase("pack_small");
    InAppPurchasing::ConfirmPurchase();
    Frame();
    EXPECT_EQ(wallet->Coins(), 500);
    const auto asides = test::SetAsideFiles(dir.path() / "purchases", "receipts.json");
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(test::ReadText(asides[0]), "{\"receipts\": [ broken");
    EXPECT_FALSE(log.errors.empty());
    // The new file starts over with this purchase alone; the unreadable content stays in the file
    // set aside, byte for byte.
    EXPECT_EQ(InAppPurchasing::LoadReceipts().size(), 1u);
}

TEST(ReceiptsFile, ReadsBackWhatItWrites) {
    std::vector<IAPReceipt> receipts = {{"remove_ads", "TEST-1", "2026-12-23T12:00:00Z"}};
    auto back = InAppPurchasing::DecodeReceipts(InAppPurchasing::EncodeReceipts(receipts));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ((*back)[0].transaction, "TEST-1");
    // Refused in turn: empty text, a missing list, an entry that is not an object, and a receipt
    // without its transaction and time.
    for (const char* bad : {"", "{}", R"({"receipts": [1]})", R"({"receipts": [{"product": "a"}]})"})
        EXPECT_FALSE(InAppPurchasing::DecodeReceipts(bad)) << bad;
}

}  // namespace
