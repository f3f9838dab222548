#include "platform/ui/UIModule.h"

#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace zorvik {

void UIModule::BeginFrame() {
    if (!World::HasCurrent()) return;
    events_.Process();
    Selectable::RefreshAll();
}

void UIModule::BuildMesh(UIMesh& mesh) {
    mesh.Clear();
    list_.Build();
    RectTransform::FreshLayoutScope fresh;  // drawing only reads the layout Build made
    for (const RenderEntry& e : list_.entries()) DrawGraphic(*e.graphic, mesh, scratch_, e.ctx);
}

void UIModule::Render() {
    if (!Screen::hasGraphics() || !World::HasCurrent() || rendererFailed_) return;
    if (!renderer_.initialized() && !renderer_.Initialize()) {
        rendererFailed_ = true;
        return;
    }
    BuildMesh(mesh_);
    renderer_.Draw(mesh_, Screen::width(), Screen::height());
}

}  // namespace zorvik
