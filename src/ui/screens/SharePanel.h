#pragma once
// SharePanel: the game-over screen's share card. A small card in a corner,
// over nothing the player needs: it shows the screen as it was when the run
// ended, and its Share button writes that picture as a PNG (see Sharing), says
// where, and offers to open the folder. RETRY and the rest of the screen stay
// in reach while it shows; it goes with the game-over screen.

#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace zorvik {

class GameObject;
class RawImage;
class Text;

class SharePanel : public Behaviour {
    ZV_COMPONENT(SharePanel)
public:
    static constexpr const char* kFileName = "QuarnStudio_ZorvikScreenshot";
    static constexpr const char* kMessage = "Have a Nice Day!";

    // ---- Set in the scene (any may be missing) ----
    Ref<GameObject> shareUI;
    Ref<RawImage> preview;
    Ref<Text> whereText;
    Ref<GameObject> shareBtn;       // gives its place to the folder button once the picture is written
    Ref<GameObject> openFolderBtn;
    bool sharingDisabled = false;  // the screenshot sharer's switch

    // Takes the picture at the end of this frame and opens the panel.
    void ShowShareUI();
    void HideShareUI();
    bool IsShown() const;
    // The Share button: the picture of this frame, with the panel out of it.
    void ShowSharing();
    void OpenFolder();
    const std::string& sharedPath() const { return sharedPath_; }

private:
    Routine CRShowShareUI();
    Routine CRSharing();

    std::string sharedPath_, sharedFolder_;
    std::optional<Vector2> frameSize_;  // the preview's box as built, which a picture is fitted into
};

}  // namespace zorvik
