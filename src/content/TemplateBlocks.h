#pragma once
// The building block of the voxel templates and of the scenes' props: a coloured
// primitive placed under a parent.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace zorvik {

// In the template library, under a template.
GameObject& TemplateBlock(Transform& parent, std::string name, Vector3 position, Vector3 size, Color color,
                          PrimitiveType mesh = PrimitiveType::Box);

// In the scene being built.
GameObject& SceneBlock(Transform& parent, std::string name, Vector3 position, Vector3 size, Color color,
                       PrimitiveType mesh = PrimitiveType::Box);

// The scene's sun: a directional light turned to `euler`.
GameObject& SceneSun(Vector3 euler, float intensity);

}  // namespace zorvik
