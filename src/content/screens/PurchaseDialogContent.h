#pragma once
// Builds the test store's purchase confirmation.

namespace zorvik {

class PurchaseDialog;
class UIManager;

PurchaseDialog& BuildPurchaseDialog(UIManager& ui);

}  // namespace zorvik
