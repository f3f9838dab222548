/*
 * Fetches the drawn frame from the current engine's render module and turns it into a texture or a
 * PNG. Requested paths wait in pending_ until FlushPending writes them, after rendering.
 */
#include "platform/render/ScreenCapture.h"

#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/Png.h"
#include "platform/render/RenderModule.h"
#include "platform/runtime/Engine.h"

namespace zorvik {

// Fails without an engine, without a render module, or when the backend has no pixels, as with the
// null one.
bool ScreenCapture::Read(std::vector<std::uint8_t>& rgba, int& w, int& h) {
    if (!Engine::HasCurrent()) return false;
    RenderModule* rm = Engine::Current().GetModule<RenderModule>();
    return rm && rm->backend().ReadPixels(rgba, w, h);
}

void ScreenCapture::CaptureScreenshot(std::string path) { pending_.push_back(std::move(path)); }

Texture2DRef ScreenCapture::CaptureScreenshotAsTexture() {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!Read(rgba, w, h)) return nullptr;
    auto tex = std::make_shared<Texture2D>(w, h);
    // Relies on the texture holding w * h RGBA8 pixels, the layout ReadPixels delivers.
    std::memcpy(tex->pixels().data(), rgba.data(), rgba.size());
    tex->Apply();
    return tex;
}

bool ScreenCapture::WriteCurrentFrame(const std::string& path) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!Read(rgba, w, h)) {
        Debug::LogWarning("Screen capture: there is no window to capture (headless run)");
        return false;
    }
    return WritePng(path, w, h, rgba);
}

void ScreenCapture::FlushPending() {
    // A path that fails is not retried, since the whole queue is cleared afterwards.
    for (const std::string& p : pending_) WriteCurrentFrame(p);
    pending_.clear();
}

}  // namespace zorvik
