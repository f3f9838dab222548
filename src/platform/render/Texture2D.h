#pragma once
// An RGBA8 image in memory, with the GPU copy kept in step lazily: whoever
// draws it uploads when `dirty()` and clears the flag.
//
// A render target is the other kind: a camera draws into its GPU copy and it
// has no pixels in memory. Its rows lie bottom first, the way the GPU draws
// them, so whoever shows it flips it (RawImage does).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Geometry.h"

namespace zorvik {

// RGBA8, or coverage only (one byte a pixel, read as white with that alpha): a quarter of the
// memory for masks such as the glyph atlas.
enum class TextureFormat { Rgba8, Alpha8 };

class Texture2D {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::Rgba8)
        : width_(width), height_(height), format_(format), pixels_(ByteCount(width, height, format), 0) {}
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    // A texture a camera renders into (Camera::targetTexture).
    static std::shared_ptr<Texture2D> CreateRenderTarget(int width, int height);
    bool isRenderTarget() const { return renderTarget_; }
    // A render target drawn at another size from now on (the renderer makes its GPU copy
    // again at the next draw into it); other textures keep theirs.
    void ResizeRenderTarget(int width, int height);
    Texture2D& operator=(const Texture2D&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }
    // Row-major in the format's bytes (RGBA8 or the alpha alone), first row at the top.
    // A packed picture is unpacked here, once.
    std::vector<std::uint8_t>& pixels() {
        Unpack();
        return pixels_;
    }
    const std::vector<std::uint8_t>& pixels() const {
        Unpack();
        return pixels_;
    }
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    void Fill(Color c);
    // A finished picture that nothing reads back can give up its pixels in memory once the GPU
    // holds them, instead of being kept twice. From then on `pixels()` is empty, the pixel
    // calls do nothing and the GPU copy is what is drawn. Headless nothing is uploaded, so
    // the pixels stay.
    void SetReleasePixelsOnUpload(bool release) { releaseOnUpload_ = release; }
    bool releasePixelsOnUpload() const { return releaseOnUpload_; }
    // Called by the renderer once the GPU copy is made.
    void ReleasePixelsIfAsked() {
        if (!releaseOnUpload_) return;
        std::vector<std::uint8_t>().swap(pixels_);
        std::vector<std::uint8_t>().swap(packed_);
    }
    // Keeps a finished RGBA8 picture packed (PngRows: a few percent of its bytes for the
    // game's drawn pictures) until it is first drawn or its pixels are read, when it is
    // unpacked once. For pictures most launches never show: the carousel's far cards,
    // the other games', the achievement list's icons.
    void Pack();
    bool packed() const { return !packed_.empty(); }
    // Marks the pixels changed so the next draw uploads them.
    void Apply() { dirty_ = true; dirtyRows_ = {0, height_}; }
    // Makes the image `height` rows tall, keeping the rows both sizes have (new ones clear);
    // the whole image is then to be uploaded again.
    void SetHeight(int height);
    // Marks only rows [first, first + count) changed: a GPU copy already made takes just those.
    void ApplyRows(int first, int count);

    bool dirty() const { return dirty_; }
    // The changed rows, as first and count; every row when the whole image changed.
    struct RowSpan {
        int first = 0, count = 0;
    };
    RowSpan dirtyRows() const { return dirtyRows_; }
    std::uint32_t gpuHandle() const { return gpuHandle_; }
    void SetGpuHandle(std::uint32_t handle) { gpuHandle_ = handle; dirty_ = false; dirtyRows_ = {}; }
    std::uint64_t uploadCount() const { return uploads_; }
    void CountUpload() { ++uploads_; }

    // Deletes GPU copies; set by the renderer so textures can free theirs.
    using GpuDeleter = void (*)(std::uint32_t handle);
    static void SetGpuDeleter(GpuDeleter deleter) { deleter_ = deleter; }

private:
    static std::size_t ByteCount(int width, int height, TextureFormat format) {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * (format == TextureFormat::Alpha8 ? 1 : 4);
    }

    void Unpack() const;

    int width_, height_;
    TextureFormat format_ = TextureFormat::Rgba8;
    // Unpacked on the first read, even through a const picture.
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::vector<std::uint8_t> packed_;
    bool packedOpaque_ = true;
    bool dirty_ = true;
    RowSpan dirtyRows_{0, height_};
    bool renderTarget_ = false;
    bool releaseOnUpload_ = false;
    std::uint32_t gpuHandle_ = 0;
    std::uint64_t uploads_ = 0;
    static inline GpuDeleter deleter_ = nullptr;
};

using Texture2DRef = std::shared_ptr<Texture2D>;

}  // namespace zorvik
