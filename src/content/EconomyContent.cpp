/*
 * Turns three JSON files into the coupon, store and advertising data that the rest of the program
 * reads through static accessors. Load reads all the files, parses each into a local value and
 * moves the results into the shared statics only when every one succeeded. The parsers work on
 * text alone, with small field helpers that report failure by returning false. A parser stops at
 * its first bad field with nullopt and a reason, to which Load adds the file's path.
 */
#include "content/EconomyContent.h"

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/json/JsonText.h"

namespace zorvik {
namespace {

using Json = nlohmann::json;

// T appears only in the return type, so callers must name it. A null error pointer just drops the
// reason.
template <class T>
std::optional<T> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

// For required fields: missing, not a string and empty all count as failure. An empty string has
// already been copied to out by then, so use out only after true.
bool Text(const Json& obj, const char* field, std::string& out) {
    auto it = obj.find(field);
    if (it == obj.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return !out.empty();
}

// For optional fields: a missing one succeeds and leaves out as it was, while a wrong type or a
// value outside lo to hi, both ends included, fails. A fillRate of 1.2 against 0 to 1 returns
// false and out is untouched.
bool Number(const Json& obj, const char* field, float& out, float lo, float hi) {
    auto it = obj.find(field);
    if (it == obj.end()) return true;  // keeps the default
    if (!it->is_number()) return false;
    const double v = it->get<double>();
    // Written as a negated range test so that a NaN, which fails every comparison, is refused too.
    if (!(v >= lo && v <= hi)) return false;
    out = static_cast<float>(v);
    return true;
}

bool Network(const Json& obj, const char* field, AdNetwork& out) {
    auto it = obj.find(field);
    if (it == obj.end()) return true;
    if (!it->is_string()) return false;
    out = AdNetworkFromName(it->get<std::string>());
    // A result of None is ambiguous, so it passes only when the file really spells "None"; any
    // other text that maps to None is an error.
    return out != AdNetwork::None || it->get<std::string>() == "None";
}

// Appends in file order and keeps duplicates. Unlike Network, it refuses "None" as an entry. Names
// before a bad one are already in out when it returns false, so the caller has to discard the
// list.
bool Networks(const Json& obj, const char* field, std::vector<AdNetwork>& out) {
    auto it = obj.find(field);
    if (it == obj.end()) return true;
    if (!it->is_array()) return false;
    for (const auto& name : *it) {
        if (!name.is_string()) return false;
        AdNetwork n = AdNetworkFromName(name.get<std::string>());
        if (n == AdNetwork::None) return false;
        out.push_back(n);
    }
    return true;
}

}  // namespace

// The coinPacks list must be present but may be empty. The removeAds object may be left out, which
// leaves both its strings empty, but once present it needs both.
std::optional<StoreProducts> EconomyContent::ParseStore(std::string_view text, std::string* error) {
    JsonError jerr;
    auto doc = ParseJson(text, &jerr);
    if (!doc) return Fail<StoreProducts>(error, "not JSON: " + jerr.message);
    if (!doc->is_object()) return Fail<StoreProducts>(error, "the store file is not an object");
    StoreProducts out;
    auto packs = doc->find("coinPacks");
    if (packs == doc->end() || !packs->is_array()) return Fail<StoreProducts>(error, "\"coinPacks\" is not a list");
    for (const auto& item : *packs) {
        CoinPack pack;
        if (!item.is_object() || !Text(item, "productName", pack.productName) ||
            !Text(item, "priceString", pack.priceString))
            return Fail<StoreProducts>(error, "a coin pack needs a productName and a priceString");
        auto coins = item.find("coinValue");
        // The type test has to come first, because get() throws on a value that is not a number.
        // The upper limit of 100,000,000 is itself allowed and fits a 32-bit int, so the cast
        // below loses nothing.
        if (coins == item.end() || !coins->is_number_integer() || coins->get<std::int64_t>() <= 0 ||
            coins->get<std::int64_t>() > 100'000'000)
            return Fail<StoreProducts>(error, "the coin pack \"" + pack.productName + "\" needs a positive coinValue");
        pack.coinValue = static_cast<int>(coins->get<std::int64_t>());
        out.coinPacks.push_back(std::move(pack));
    }
    if (auto removeAds = doc->find("removeAds"); removeAds != doc->end()) {
        if (!removeAds->is_object() || !Text(*removeAds, "productName", out.removeAdsProductName) ||
            !Text(*removeAds, "priceString", out.removeAdsPriceString))
            return Fail<StoreProducts>(error, "\"removeAds\" needs a productName and a priceString");
    }
    return out;
}

std::optional<AdSchedule> EconomyContent::ParseAds(std::string_view text, std::string* error) {
    JsonError jerr;
    auto doc = ParseJson(text, &jerr);
    if (!doc) return Fail<AdSchedule>(error, "not JSON: " + jerr.message);
    if (!doc->is_object()) return Fail<AdSchedule>(error, "the ads file is not an object");
    AdSchedule out;
    if (!Network(*doc, "defaultNetwork", out.settings.defaultNetwork))
        return Fail<AdSchedule>(error, "\"defaultNetwork\" is no network");
    if (!Number(*doc, "showSeconds", out.settings.showSeconds, 1, 60) ||
        !Number(*doc, "skipAfterSeconds", out.settings.skipAfterSeconds, 0, 60))
        return Fail<AdSchedule>(error, "the show lengths must be seconds from 0 to 60");
    // Checked after both fields are read, so a value left at its default counts too. Showing for
    // 15 s and skipping after 20 is refused; 15 and 15 passes.
    if (out.settings.skipAfterSeconds > out.settings.showSeconds)
        return Fail<AdSchedule>(error, "an ad cannot be skipped only after it ended");
    auto networks = doc->find("networks");
    if (networks == doc->end() || !networks->is_array()) return Fail<AdSchedule>(error, "\"networks\" is not a list");
    for (const auto& item : *networks) {
        AdNetworkSettings n;
        // Network accepts a missing field and the word "None", hence the extra test: an entry in
        // this list has to stand for a real network.
        if (!item.is_object() || !Network(item, "network", n.network) || n.network == AdNetwork::None)
            return Fail<AdSchedule>(error, "a network entry names no network");
        if (!Number(item, "fillRate", n.fillRate, 0, 1) || !Number(item, "loadSeconds", n.loadSeconds, 0, 600))
            return Fail<AdSchedule>(error, std::string("the fill rate or load time of ") + AdNetworkName(n.network) +
                                               " is out of range");
        out.settings.networks.push_back(n);
    }
    if (!Networks(*doc, "interstitialMediations", out.interstitialMediations) ||
        !Networks(*doc, "rewardMediations", out.rewardMediations))
        return Fail<AdSchedule>(error, "a mediation list names something that is no network");
    // Both forced types are optional, and "None" is a valid way to write that nothing is forced.
    if (!Network(*doc, "forceInterstitial", out.forceInterstitial) ||
        !Network(*doc, "forceRewarded", out.forceRewarded))
        return Fail<AdSchedule>(error, "a forced type is no network");
    return out;
}

// Once loaded, later calls return true without touching the disk, even for another directory. A
// failed call leaves loaded_ false, so the next one tries again from the start.
bool EconomyContent::Load(const std::string& contentDir, std::string* error) {
    if (loaded_) return true;
    // Logs the message, copies it out if the caller wants it, and returns false so that each check
    // can return its result directly.
    auto fail = [&](const std::string& message) {
        Debug::LogError(message);
        if (error) *error = message;
        return false;
    };
    std::string why;
    const std::string couponPath = contentDir + "/coupons.json";
    const std::string storePath = contentDir + "/store.json";
    const std::string adsPath = contentDir + "/ads.json";
    auto couponText = ReadWholeFile(couponPath);
    if (!couponText) return fail(couponPath + ": cannot be read");
    auto storeText = ReadWholeFile(storePath);
    if (!storeText) return fail(storePath + ": cannot be read");
    auto adsText = ReadWholeFile(adsPath);
    if (!adsText) return fail(adsPath + ": cannot be read");
    auto coupons = CouponManager::ParseCoupons(*couponText, &why);
    if (!coupons) return fail(couponPath + ": " + why);
    auto store = ParseStore(*storeText, &why);
    if (!store) return fail(storePath + ": " + why);
    auto ads = ParseAds(*adsText, &why);
    if (!ads) return fail(adsPath + ": " + why);
    // Nothing before this point changes the shared data, so a broken ads.json cannot leave new
    // coupons beside an old store.
    coupons_ = std::move(*coupons);
    store_ = std::move(*store);
    ads_ = std::move(*ads);
    loaded_ = true;
    return true;
}

}  // namespace zorvik
