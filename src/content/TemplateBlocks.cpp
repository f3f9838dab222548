/*
 * Makes coloured primitive blocks and the scene's sun. TemplateBlock and SceneBlock differ in
 * where the object comes from, the world's template library or the scene; both then go through
 * Dress, which sets the local position and scale and adds the mesh renderer.
 */
#include "content/TemplateBlocks.h"

#include "platform/core/World.h"
#include "platform/render/Light.h"

namespace zorvik {

namespace {

GameObject& Dress(GameObject& go, Vector3 position, Vector3 size, Color color, PrimitiveType mesh) {
    go.transform().SetLocalPosition(position);
    go.transform().SetLocalScale(size);
    auto& r = go.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.color = color;
    return go;
}

}  // namespace

GameObject& TemplateBlock(Transform& parent, std::string name, Vector3 position, Vector3 size, Color color,
                          PrimitiveType mesh) {
    GameObject& go = World::Current().CreateTemplate(std::move(name));
    // The block hangs under its parent before Dress runs, so its position and size read in the
    // parent's space.
    go.transform().SetParent(&parent, false);
    return Dress(go, position, size, color, mesh);
}

GameObject& SceneBlock(Transform& parent, std::string name, Vector3 position, Vector3 size, Color color,
                       PrimitiveType mesh) {
    return Dress(GameObject::Create(std::move(name), &parent), position, size, color, mesh);
}

GameObject& SceneSun(Vector3 euler, float intensity) {
    GameObject& go = GameObject::Create("Directional Light");
    go.transform().SetEulerAngles(euler);
    auto& light = go.AddComponent<Light>();
    light.type = LightType::Directional;
    light.intensity = intensity;
    return go;
}

}  // namespace zorvik
