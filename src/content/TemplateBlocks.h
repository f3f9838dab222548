#pragma once
// The building block of the voxel templates: a coloured primitive placed under a
// parent in the template library.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace zorvik {

GameObject& TemplateBlock(Transform& parent, std::string name, Vector3 position, Vector3 size, Color color,
                          PrimitiveType mesh = PrimitiveType::Box);

}  // namespace zorvik
