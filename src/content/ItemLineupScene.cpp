/*
 * Builds a still scene from the loaded templates. RegisterItemLineupScene hands the builder to the
 * world, which must already hold the templates when the builder runs, since each is found by name
 * in the current world. The builder sets up light, camera and floor, sorts the names into three
 * lists, and lays each list out through PlaceRow, which has CopyLook rebuild a template's child
 * tree as plain meshes.
 */
#include "content/ItemLineupScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/TemplateBlocks.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "world/Deco.h"

namespace zorvik {
namespace {

// A copy of a template's meshes only: the behaviours of an item or a decoration
// want the game around them, and the lineup shows their looks.
void CopyLook(const Transform& from, Transform& to) {
    for (const Transform* child : from.children()) {
        // Created under the copied parent, so the local pose set next means the same as in the
        // template.
        GameObject& copy = GameObject::Create(child->gameObject().name(), &to);
        copy.transform().SetLocalPosition(child->localPosition());
        copy.transform().SetLocalRotation(child->localRotation());
        copy.transform().SetLocalScale(child->localScale());
        if (const MeshRenderer* r = child->gameObject().GetComponent<MeshRenderer>()) {
            auto& mesh = copy.AddComponent<MeshRenderer>();
            mesh.mesh = r->mesh;
            mesh.color = r->color;
            mesh.SetSharedMaterial(r->sharedMaterial());
        }
        // Runs for children without a mesh too, as they may only group or offset meshes further
        // down.
        CopyLook(*child, copy.transform());
    }
}

// Centres the row on x = 0: five names start at -0.8 * 4 / 2 = -1.6 and end at 1.6. An empty list
// places nothing.
void PlaceRow(const std::vector<std::string>& names, float z) {
    const float spacing = 0.8f;
    const float start = -spacing * static_cast<float>(names.size() - 1) / 2;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const GameObject* tmpl = World::Current().FindTemplate(names[i]);
        // The position goes by index, so a name without a template leaves a gap and its neighbours
        // stay put.
        if (!tmpl) continue;
        GameObject& shown = GameObject::Create(names[i]);
        shown.transform().SetPosition({start + spacing * static_cast<float>(i), 0, z});
        // CopyLook handles only what lies below the root, so the root's own scale is carried over
        // here.
        shown.transform().SetLocalScale(tmpl->transform().localScale());
        CopyLook(tmpl->transform(), shown.transform());
    }
}

void BuildItemLineup() {
    RenderSettings::Reset();
    RenderSettings::SetFog(false);
    RenderSettings::SetAmbientLight(Color(0.42f, 0.42f, 0.46f));
    GameObject& cameraObj = GameObject::Create("Main Camera");
    cameraObj.SetTag("MainCamera");
    auto& camera = cameraObj.AddComponent<Camera>();
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color::Hex(0x20242C);
    camera.fieldOfView = 40;
    // Looking down the way the play camera does.
    cameraObj.transform().SetPosition({0, 7.4f, -5.2f});
    cameraObj.transform().SetEulerAngles({52, 0, 0});
    SceneSun({50, -30, 0}, 1.05f);

    GameObject& floor = GameObject::Create("Floor");
    floor.transform().SetPosition({0, -0.12f, 0.4f});
    floor.transform().SetLocalScale({7.2f, 0.24f, 5.6f});
    auto& floorMesh = floor.AddComponent<MeshRenderer>();
    floorMesh.SetSharedMaterial(Material::Create(Color::Hex(0x9FB3C8), ShaderKind::Lit, "LineupFloor"));

    // Sorted by what contact does: the families a player must tell apart.
    std::vector<std::string> hazards = {GameContent::kItemTrap}, pickUps, scenery;
    pickUps = {GameContent::kItemCoin, GameContent::kItemBigCoin, GameContent::kItemShield, GameContent::kItemMagnet,
               GameContent::kItemWarp};
    for (const std::string& name : GameContent::DecoTemplateNames()) {
        const GameObject* tmpl = World::Current().FindTemplate(name);
        // Null for a missing template as well as for one with no Deco, and both are left out.
        const Deco* deco = tmpl ? tmpl->GetComponent<Deco>() : nullptr;
        if (!deco) continue;
        if (deco->type == DecoType::Damage) hazards.push_back(name);
        else if (deco->type == DecoType::Bonus_Coin) pickUps.push_back(name);
        else scenery.push_back(name);
    }
    PlaceRow(hazards, 2.4f);
    PlaceRow(pickUps, 1.5f);
    // The scenery in rows of at most eight.
    constexpr std::size_t kPerRow = 8;
    float z = 0.5f;
    for (std::size_t first = 0; first < scenery.size(); first += kPerRow, z -= 0.9f) {
        auto from = scenery.begin() + static_cast<std::ptrdiff_t>(first);
        // The last row takes what is left: 19 names give rows of 8, 8 and 3 at z 0.5, -0.4 and
        // -1.3.
        PlaceRow({from, from + static_cast<std::ptrdiff_t>(std::min(kPerRow, scenery.size() - first))}, z);
    }
}

}  // namespace

void RegisterItemLineupScene(World& world) { world.RegisterScene(kItemLineupSceneName, &BuildItemLineup); }

}  // namespace zorvik
