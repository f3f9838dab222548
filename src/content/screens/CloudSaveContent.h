#pragma once
// The cloud-save pieces of the "Main" scene: the result lines on the start
// screen, the message box, and the waiting cover over everything.

namespace zorvik {

class CloudSaveDialogs;
class Transform;
class UIManager;

// `root` is the screens canvas, for the result lines; the message box and the
// waiting cover get a canvas of their own above it.
CloudSaveDialogs& BuildCloudSaveDialogs(Transform* root, UIManager& ui);

}  // namespace zorvik
