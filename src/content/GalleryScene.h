#pragma once
// "Gallery": a scene that shows what the renderer can do — every primitive,
// lit and coloured, an emissive and an unlit surface, a mirrored pivot, a
// particle system, the sky gradient and distance fog. Its objects are named so
// tests and later additions (UI widgets) can find them.

namespace zorvik {

inline constexpr const char* kGallerySceneName = "Gallery";
// The gallery's second page: one of every UI widget.
inline constexpr const char* kWidgetGallerySceneName = "WidgetGallery";

// Builds the gallery into the active scene.
void BuildGalleryScene();
void BuildWidgetGalleryScene();

}  // namespace zorvik
