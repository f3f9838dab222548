#pragma once
// The rows of boxes the render benchmarks add to the gallery scene: one shared
// material, a colour per instance, twenty to a row in front of the camera.

#include "platform/math/Geometry.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace zorvik::bench {

inline void AddBoxes(int count) {
    MaterialRef shared = Material::Create(Color::Hex(0x9FB3C8));
    for (int i = 0; i < count; ++i) {
        GameObject& go = GameObject::Create("BenchBox");
        int col = i % 20, row = i / 20;
        go.transform().SetPosition({-4.75f + static_cast<float>(col) * 0.5f, -0.6f, 1.0f + static_cast<float>(row) * 1.5f});
        go.transform().SetLocalScale({0.4f, 0.4f, 0.4f});
        MeshRenderer& r = go.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(shared);
        r.color = Color(0.6f + 0.02f * static_cast<float>(col), 0.8f, 1.0f - 0.02f * static_cast<float>(row));
    }
}

}  // namespace zorvik::bench
