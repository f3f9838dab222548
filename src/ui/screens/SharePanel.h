#pragma once
// SharePanel: the game-over screen's share card. A small card in a corner,
// over nothing the player needs: it plays the last seconds of the run, looping
// (the recorded clip, see ClipRecorder), or shows the screen as it was when the
// run ended where there is no clip (headless). Its Share button writes that
// picture as a PNG and the clip as an animated PNG beside it (see Sharing),
// says where, and offers to open the folder. RETRY and the rest of the screen
// stay in reach while it shows; it goes with the game-over screen.

#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/render/Texture2D.h"

namespace zorvik {

class GameObject;
class RawImage;
class Text;

class SharePanel : public Behaviour {
    ZV_COMPONENT(SharePanel)
public:
    static constexpr const char* kFileName = "QuarnStudio_ZorvikScreenshot";
    static constexpr const char* kMessage = "Have a Nice Day!";
    static constexpr const char* kClipFileName = "QuarnStudio_ZorvikClip";
    // The clip's last frame is held this long before it plays again, so the loop reads as an ending.
    static constexpr float kClipHoldSeconds = 0.8f;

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
    const std::string& sharedClipPath() const { return sharedClipPath_; }

    // The run's clip: recorded from the start of a run (`fresh`) or of its
    // continuation, until the run ends.
    void RecordRun(bool fresh);
    void StopRecording();
    // Whether the preview plays the clip (else it shows the still picture, or nothing).
    bool playingClip() const { return playingClip_; }
    int clipFrame() const { return clipFrame_; }

    void Update() override;

private:
    Routine CRShowShareUI();
    Routine CRSharing();
    // Gives the preview this picture's shape inside the frame the card gives it.
    void FitPreview(int width, int height);
    // Puts the clip's frame `i` on the preview's texture.
    void ShowClipFrame(int i);

    std::string sharedPath_, sharedFolder_, sharedClipPath_;
    Texture2DRef clipTexture_;          // the preview's picture while the clip plays, kept from run to run
    bool playingClip_ = false;
    int clipFrame_ = 0;
    float clipTime_ = 0;
    std::optional<Vector2> frameSize_;  // the preview's box as built, which a picture is fitted into
};

}  // namespace zorvik
