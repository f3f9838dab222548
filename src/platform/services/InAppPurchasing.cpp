/*
 * Plays the store's side of a purchase in static state. Purchase parks one product name in
 * state_.pending; ConfirmPurchase or CancelPurchase takes it out and posts the outcome to
 * MainThreadQueue. A confirmed purchase counts only once its receipt is written, because ownership
 * is not held in memory: IsProductOwned and RestorePurchases read it from the receipts file on
 * each call. Products are copied into the posted closures, since the product list may be replaced
 * before they run.
 */
#include "platform/services/InAppPurchasing.h"

#include <filesystem>

#include <fmt/format.h>

#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/json/JsonText.h"
#include "platform/runtime/MainThreadQueue.h"

namespace zorvik {
namespace fs = std::filesystem;

InAppPurchasing::State InAppPurchasing::state_;

namespace {

// The format is chosen at run time, so fmt cannot check it at compile time; it receives six values
// in order, year down to second.
std::string UtcText(DateTime utc, const char* format) {
    return fmt::format(fmt::runtime(format), utc.year(), utc.month(), utc.day(), utc.hour(), utc.minute(),
                       utc.second());
}

// Moves a damaged receipts file out of the way, never over an earlier one.
void SetAside(const fs::path& path) {
    std::string error;
    const std::string aside = SetFileAside(path.string(), error);
    if (aside.empty())
        Debug::LogError(fmt::format("Could not move {} aside: {}", path.string(), error));
    else
        Debug::LogError(fmt::format("The purchase receipts were damaged; kept as {}", aside));
}

}  // namespace

// Pointers handed out by GetProduct earlier end here. A waiting purchase stays, because it is kept
// by name and looked up in the new list.
void InAppPurchasing::Initialize(std::vector<IAPProduct> products) {
    state_.products = std::move(products);
    state_.initialized = true;
}

// Also restarts the transaction counter. The receipts on disk and the event subscribers are
// untouched.
void InAppPurchasing::Reset() { state_ = State{}; }

// The first match wins when names repeat. The pointer leads into state_.products, so it must not
// be kept across Initialize or Reset.
const IAPProduct* InAppPurchasing::GetProduct(std::string_view name) {
    for (const IAPProduct& p : state_.products)
        if (p.name == name) return &p;
    return nullptr;
}

void InAppPurchasing::Fail(const IAPProduct& product, std::string reason) {
    MainThreadQueue::Post([product, reason] { PurchaseFailed.Invoke(product, reason); });
}

void InAppPurchasing::Purchase(std::string_view productName) {
    const IAPProduct* product = GetProduct(productName);
    if (!product) {
        // The event needs a product, so an unknown name travels in one with the default type and
        // an empty price.
        Fail(IAPProduct{std::string(productName)}, "No such product");
        return;
    }
    if (state_.pending) {
        Fail(*product, "Another purchase is in progress");
        return;
    }
    state_.pending = product->name;
}

// Null also when the waiting name is not in the current product list.
const IAPProduct* InAppPurchasing::PendingPurchase() { return state_.pending ? GetProduct(*state_.pending) : nullptr; }

void InAppPurchasing::CancelPurchase() {
    const IAPProduct* product = PendingPurchase();
    state_.pending.reset();
    if (product) Fail(*product, kCancelled);
}

void InAppPurchasing::ConfirmPurchase() {
    const IAPProduct* found = PendingPurchase();
    // Cleared before the work starts, so a failed write does not block the next purchase.
    state_.pending.reset();
    if (!found) return;
    const IAPProduct product = *found;
    // The file is written whole, so the earlier receipts have to be loaded and written back with
    // the new one.
    std::vector<IAPReceipt> receipts = LoadReceipts();
    const DateTime now = Clock::UtcNow();
    IAPReceipt receipt;
    receipt.product = product.name;
    receipt.time = UtcText(now, "{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z");
    // With two receipts on disk and the first confirmation since Reset, this ends in "-3-1". The
    // counter rises even when the write fails, so a retry gets a different text.
    receipt.transaction = fmt::format("TEST-{}-{}-{}", now.ticks(), receipts.size() + 1, ++state_.transactions);
    receipts.push_back(receipt);
    std::error_code ec;
    // The error code keeps a failure from throwing; the write below decides whether the purchase
    // stands.
    fs::create_directories(fs::path(ReceiptsPath()).parent_path(), ec);
    std::string error;
    if (!WriteFileAtomically(ReceiptsPath(), EncodeReceipts(receipts), error)) {
        // Without its receipt the purchase could not be restored: it does not happen.
        Debug::LogError("Could not keep the purchase receipt: " + error);
        Fail(product, "The store could not record the purchase");
        return;
    }
    MainThreadQueue::Post([product] { PurchaseCompleted.Invoke(product); });
}

void InAppPurchasing::RestorePurchases() {
    std::vector<IAPProduct> owned;
    for (const IAPProduct& p : state_.products)
        if (p.type == IAPProductType::NonConsumable && IsProductOwned(p.name)) owned.push_back(p);
    // One closure raises all the events, so RestoreCompleted follows the last product, and it is
    // raised even when nothing is owned.
    MainThreadQueue::Post([owned] {
        for (const IAPProduct& p : owned) PurchaseCompleted.Invoke(p);
        RestoreCompleted.Invoke(true);
    });
}

// A receipt for a consumable counts too; RestorePurchases adds the type check itself.
bool InAppPurchasing::IsProductOwned(std::string_view productName) {
    for (const IAPReceipt& r : LoadReceipts())
        if (r.product == productName) return true;
    return false;
}

std::string InAppPurchasing::ReceiptsPath() {
    return (fs::path(Application::persistentDataPath()) / "purchases" / "receipts.json").string();
}

std::vector<IAPReceipt> InAppPurchasing::LoadReceipts() {
    const std::string path = ReceiptsPath();
    std::optional<std::string> text = ReadWholeFile(path);
    if (!text) return {};
    std::string why;
    if (auto receipts = DecodeReceipts(*text, &why)) return *receipts;
    Debug::LogError("The purchase receipts cannot be read: " + why);
    // Moved before the empty list is returned, since ConfirmPurchase writes its new list to this
    // same path.
    SetAside(path);
    return {};
}

// The ordered JSON type keeps the fields in the order given here, where plain nlohmann::json would
// sort them by name.
std::string InAppPurchasing::EncodeReceipts(const std::vector<IAPReceipt>& receipts) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const IAPReceipt& r : receipts)
        list.push_back({{"product", r.product}, {"transaction", r.transaction}, {"time", r.time}});
    nlohmann::ordered_json doc;
    doc["receipts"] = std::move(list);
    return doc.dump(2) + "\n";
}

// All or nothing: one bad receipt rejects the whole text, so LoadReceipts sets the file aside
// instead of dropping an entry.
std::optional<std::vector<IAPReceipt>> InAppPurchasing::DecodeReceipts(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<std::vector<IAPReceipt>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    JsonError jerr;
    auto doc = ParseJson(text, &jerr);
    if (!doc) return fail("not JSON: " + jerr.message);
    if (!doc->is_object()) return fail("not an object");
    auto list = doc->find("receipts");
    if (list == doc->end() || !list->is_array()) return fail("\"receipts\" is not a list");
    std::vector<IAPReceipt> out;
    for (const auto& item : *list) {
        if (!item.is_object()) return fail("a receipt is not an object");
        IAPReceipt r;
        // Each field name is paired with the member it fills, so one check covers all three. Empty
        // text passes; a missing or non-text field does not.
        for (auto [field, target] : {std::pair{"product", &r.product}, std::pair{"transaction", &r.transaction},
                                     std::pair{"time", &r.time}}) {
            auto it = item.find(field);
            if (it == item.end() || !it->is_string()) return fail(std::string("a receipt has no \"") + field + "\" text");
            *target = it->get<std::string>();
        }
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace zorvik
