#pragma once
// Builds the coupon dialog: the code field, its confirm button and the message line.

namespace zorvik {

class CouponDialog;
class Transform;
class UIManager;

CouponDialog& BuildCouponDialog(Transform* root, UIManager& ui);

}  // namespace zorvik
