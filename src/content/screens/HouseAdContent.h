#pragma once
// Builds the house ads: the full-screen showcase with its countdown and skip, and
// the banner strips at the top and the bottom, on a canvas over the screens.

namespace zorvik {

class HouseAdScreen;
class UIManager;

// The height of the banner strip; the in-run controls stay clear of it.
inline constexpr float kBannerHeight = 130;

HouseAdScreen& BuildHouseAds(UIManager& ui);

}  // namespace zorvik
