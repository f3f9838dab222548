#pragma once
// HouseAdScreen: how the house-ad network's ads look. While an ad runs it covers
// the screen with a showcase of the game itself (a map the player has not opened
// yet, in that map's colours, or a character the player has not bought yet, its
// model turning over the card), marked as the game's own, with the seconds left
// and, from the skip time on, a skip button. The banner strip shows while the ad
// services show a banner, at their position.

#include <cstddef>
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class Button;
class GameObject;
class Image;
class Model3DImage;
class Text;

class HouseAdScreen : public Behaviour {
    ZV_COMPONENT(HouseAdScreen)
public:
    // ---- Set in the scene ----
    Ref<GameObject> adUI;
    Ref<Image> backdrop, card;
    Ref<Text> kicker, headline, tagline, countdown;
    Ref<Model3DImage> characterFigure;  // shown with a character
    Ref<Button> skipBtn;
    Ref<GameObject> bannerTop, bannerBottom;
    Ref<Text> bannerTopText, bannerBottomText;

    static constexpr const char* kMapKicker = "NEW MAP TO OPEN";
    static constexpr const char* kCharacterKicker = "NEW CHARACTER";

    // ---- Buttons ----
    void OnSkip();

    // Whether the showcase up now is a character's.
    bool showsCharacter() const { return showsCharacter_; }

protected:
    void Update() override;

private:
    void ShowShowcase(std::uint32_t show);
    void UpdateBanner();
    std::uint32_t shownId_ = 0;
    int shownLeft_ = -1;
    bool showsCharacter_ = false;
    bool bannerUp_ = false;
    std::size_t bannerShows_ = 0;
};

}  // namespace zorvik
