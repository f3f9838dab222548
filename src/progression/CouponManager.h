#pragma once
// CouponManager: checks and redeems the coupon codes a player types. A redeemed
// code pays its coins once: its key is stored holding "assign" (flushed at once),
// and that mark travels with the cloud saved game, so a code redeemed on one
// device counts as redeemed after loading that saved game on another.
//
// One live instance, kept across scene loads; a later one destroys its own object.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"

namespace zorvik {

struct CouponData {
    std::string key;       // the code, in lower case
    int quarn_reward = 0;  // coins paid
};

// What HasCoupon answers (3 is never produced).
namespace CouponResult {
inline constexpr int Valid = 0;
inline constexpr int AlreadyRegistered = 1;
inline constexpr int Unknown = 2;
inline constexpr int SignedOut = 4;
inline constexpr int Offline = 5;
}  // namespace CouponResult

class CouponManager : public Behaviour {
    ZV_COMPONENT(CouponManager)
public:
    static constexpr const char* kRedeemedMark = "assign";

    std::vector<CouponData> coupons;  // set in the scene, from content/coupons.json

    static CouponManager* Instance() { return instance_.Get(); }

    void HasCoupon(std::string_view text, int& result);
    void InsertCoupon(std::string_view text);
    // Forgets a redemption (a failed cloud save takes the coupon back).
    void ResetCoupon(std::string_view text);

    // The coupon list file: {"coupons": [{"key": ..., "quarn_reward": ...}, ...]}.
    // Keys are kept in lower case and surrounding spaces are dropped; a key that
    // is empty or a negative reward makes the file invalid.
    static std::optional<std::vector<CouponData>> ParseCoupons(std::string_view text, std::string* error = nullptr);
    // A typed code as it is compared: lower case, without surrounding spaces.
    static std::string Normalise(std::string_view text);

protected:
    void Awake() override;

private:
    static inline SingleInstance<CouponManager> instance_;
};

}  // namespace zorvik
