#include "content/TemplateBlocks.h"

#include "platform/core/World.h"

namespace zorvik {

GameObject& TemplateBlock(Transform& parent, std::string name, Vector3 position, Vector3 size, Color color,
                          PrimitiveType mesh) {
    GameObject& go = World::Current().CreateTemplate(std::move(name));
    go.transform().SetParent(&parent, false);
    go.transform().SetLocalPosition(position);
    go.transform().SetLocalScale(size);
    auto& r = go.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.color = color;
    return go;
}

}  // namespace zorvik
