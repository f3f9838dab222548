#pragma once
// The phone's in-app purchasing, served on the desktop by a test store. It sells
// the products it was initialised with; no money is ever taken. A purchase waits
// for the player's confirmation (a screen of the game shows PendingPurchase and
// answers with ConfirmPurchase or CancelPurchase); a confirmed purchase keeps a
// receipt in <data folder>/purchases/receipts.json, so RestorePurchases brings
// back what was bought once (the non-consumables) after the stored values were
// wiped. A receipts file that cannot be read is set aside beside it as
// "receipts.json.corrupt-<UTC time>" (logged) and a new one begun: no receipt is
// silently dropped.
//
// Completions are delivered on the main thread at the start of a later frame,
// never inside the call. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"

namespace zorvik {

enum class IAPProductType : std::uint8_t { Consumable, NonConsumable };

struct IAPProduct {
    std::string name;
    IAPProductType type = IAPProductType::Consumable;
    std::string price;  // the store's price text, e.g. "$0.99"
};

struct IAPReceipt {
    std::string product;
    std::string transaction;  // unique per purchase
    std::string time;         // UTC, "YYYY-MM-DDTHH:MM:SSZ"
};

class InAppPurchasing {
public:
    static void Initialize(std::vector<IAPProduct> products);
    static bool IsInitialized() { return state_.initialized; }
    static const std::vector<IAPProduct>& products() { return state_.products; }
    static const IAPProduct* GetProduct(std::string_view name);

    // Asks the player to confirm buying `productName`. Unknown products, and a
    // second purchase while one waits, fail (PurchaseFailed on a later frame).
    static void Purchase(std::string_view productName);
    // The purchase waiting for the player's answer, or null.
    static const IAPProduct* PendingPurchase();
    static void ConfirmPurchase();
    static void CancelPurchase();

    // Raises PurchaseCompleted for every non-consumable with a receipt, then RestoreCompleted.
    static void RestorePurchases();
    static bool IsProductOwned(std::string_view productName);

    static std::string ReceiptsPath();
    // The receipts on disk; a file that cannot be read is set aside (see above).
    static std::vector<IAPReceipt> LoadReceipts();
    static std::string EncodeReceipts(const std::vector<IAPReceipt>& receipts);
    [[nodiscard]] static std::optional<std::vector<IAPReceipt>> DecodeReceipts(std::string_view text,
                                                                              std::string* error = nullptr);

    // Forgets the products and a waiting purchase (a new engine, tests).
    static void Reset();

    static inline Event<const IAPProduct&> PurchaseCompleted;
    static inline Event<const IAPProduct&, const std::string&> PurchaseFailed;  // product, reason
    static inline Event<bool> RestoreCompleted;                                   // success

    static constexpr const char* kCancelled = "Purchase cancelled";

private:
    struct State {
        bool initialized = false;
        std::vector<IAPProduct> products;
        std::optional<std::string> pending;
        int transactions = 0;
    };
    static void Fail(const IAPProduct& product, std::string reason);
    static State state_;
};

}  // namespace zorvik
