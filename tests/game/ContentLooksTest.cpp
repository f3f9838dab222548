// The shipped templates' looks keep the rules a player reads them by: hazards are
// sharp and glow, pick-ups are round or bright, scenery never glows, and every map's
// planes and scenery have pieces of their own, not only its colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Engine.h"
#include "world/Deco.h"
#include "world/MapType.h"

using namespace zorvik;

namespace {

// One drawn part of a template, reduced to what the rules are checked on.
struct Piece {
    std::string name;
    PrimitiveType mesh;
    bool glows;
};

// Walks the tree parent first. An object without a renderer adds no piece, but its children are
// still visited.
void Collect(const Transform& t, std::vector<Piece>& out) {
    if (const MeshRenderer* r = t.gameObject().GetComponent<MeshRenderer>()) {
        // The three emission channels are summed against 0.05, so a faint tint does not count as
        // glowing: 0.01 in each gives 0.03 and is dark, 0.02 in each gives 0.06 and glows.
        Color e = r->effectiveMaterial().emissionColor;
        out.push_back({t.gameObject().name(), r->mesh, e.r + e.g + e.b > 0.05f});
    }
    for (const Transform* child : t.children()) Collect(*child, out);
}

// The engine is a member, so it is built before SetUp loads the content and a world exists for the
// templates to go into.
class ShippedTemplates : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(GameContent::Load(ZORVIK_CONTENT_DIR)); }
    // An unknown name fails the test but still returns, with an empty list. On an empty list
    // any_of is false and all_of is true, so a caller using all_of has to check for pieces itself.
    std::vector<Piece> Pieces(const std::string& name) {
        std::vector<Piece> pieces;
        const GameObject* t = World::Current().FindTemplate(name);
        EXPECT_NE(t, nullptr) << name;
        if (t) Collect(t->transform(), pieces);
        return pieces;
    }
    static bool Sharp(PrimitiveType m) {
        return m == PrimitiveType::Pyramid || m == PrimitiveType::Octahedron || m == PrimitiveType::Cone;
    }
    Engine engine;
};

}  // namespace

TEST_F(ShippedTemplates, HazardsGlowSharpAndSceneryNeverGlows) {
    // The trap is put in by hand; the loop adds the decorations that do damage. Types that are
    // neither damaging nor scenery are left out of both groups.
    std::vector<std::string> hazards = {GameContent::kItemTrap};
    int scenery = 0;
    for (const std::string& name : GameContent::DecoTemplateNames()) {
        const Deco* deco = World::Current().FindTemplate(name)->GetComponent<Deco>();
        ASSERT_NE(deco, nullptr) << name;
        if (deco->type == DecoType::Damage) {
            hazards.push_back(name);
        } else if (deco->type == DecoType::None || deco->type == DecoType::Destroy) {
            ++scenery;
            for (const Piece& p : Pieces(name)) EXPECT_FALSE(p.glows) << name << "/" << p.name << " glows like a hazard";
        }
    }
    // These two counts keep the test from passing on nothing: with no templates found, the loops
    // would have no piece to object to.
    EXPECT_GE(hazards.size(), 4u) << "the trap, the fire and two crystals";
    EXPECT_GT(scenery, 10);
    for (const std::string& name : hazards) {
        std::vector<Piece> pieces = Pieces(name);
        // One sharp piece and one glowing piece are enough, and they need not be the same piece.
        EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return Sharp(p.mesh); }))
            << name << " has no point";
        EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.glows; }))
            << name << " does not glow";
    }
}

TEST_F(ShippedTemplates, CoinsAreRoundAndTheBigCoinCarriesAGem) {
    for (const char* name : {GameContent::kItemCoin, GameContent::kItemBigCoin}) {
        std::vector<Piece> pieces = Pieces(name);
        ASSERT_FALSE(pieces.empty()) << name;
        EXPECT_TRUE(std::all_of(pieces.begin(), pieces.end(), [](const Piece& p) {
            return p.mesh == PrimitiveType::Cylinder || p.mesh == PrimitiveType::Octahedron;
        })) << name << " has a square piece";
        EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.glows; })) << name;
    }
    // The loop above allows an octahedron in either coin but asks for it in neither, so the gem is
    // required here.
    std::vector<Piece> big = Pieces(GameContent::kItemBigCoin);
    EXPECT_TRUE(std::any_of(big.begin(), big.end(), [](const Piece& p) { return p.mesh == PrimitiveType::Octahedron; }));
}

TEST_F(ShippedTemplates, EveryMapHasPlaneAndSceneryPiecesOfItsOwn) {
    // The set of piece names and meshes is a shape; colours are left out on purpose.
    auto shape = [&](const std::string& name) {
        // A set drops repeats, so a template with three equal pieces has the same shape as one
        // with a single such piece.
        std::set<std::pair<std::string, int>> s;
        for (const Piece& p : Pieces(name)) {
            std::string n = p.name;
            // Digits are taken out of the names so that numbering makes no difference: Rock1 and
            // Rock12 both become Rock and, with the same mesh, count once.
            n.erase(std::remove_if(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }), n.end());
            s.insert({n, static_cast<int>(p.mesh)});
        }
        return s;
    };
    std::vector<std::set<std::pair<std::string, int>>> planes, scenery;
    std::vector<MapType> maps;
    for (const MapInfo& map : GameContent::catalogue()) {
        maps.push_back(map.type);
        planes.push_back(shape(GameContent::PlaneTemplateName(map.type, 1)));
        scenery.push_back(shape(map.environmentPrefabs));
        // The flipped scenery must be built of the same kinds of pieces as the plain one.
        EXPECT_EQ(shape(map.environmentPrefabs), shape(map.environmentFlipPrefabs)) << MapTypeName(map.type);
    }
    // Starting b at a + 1 compares each pair once and no map with itself: three maps give 0-1, 0-2
    // and 1-2.
    for (std::size_t a = 0; a < maps.size(); ++a)
        for (std::size_t b = a + 1; b < maps.size(); ++b) {
            EXPECT_NE(planes[a], planes[b]) << MapTypeName(maps[a]) << " and " << MapTypeName(maps[b]) << " planes";
            EXPECT_NE(scenery[a], scenery[b]) << MapTypeName(maps[a]) << " and " << MapTypeName(maps[b]) << " scenery";
        }
}

TEST_F(ShippedTemplates, SceneryLandmarksStayUnderTheField) {
    // The scenery stands in the field's frame; in a wide window it shows between the
    // rows, and a piece rising to the planes' height would look like one to land on.
    for (const MapInfo& map : GameContent::catalogue())
        for (const std::string& name : {map.environmentPrefabs, map.environmentFlipPrefabs}) {
            const GameObject* t = World::Current().FindTemplate(name);
            ASSERT_NE(t, nullptr) << name;
            std::vector<const MeshRenderer*> renderers;
            // An explicit stack visits the whole tree, since this test needs the renderers
            // themselves for their bounds and Collect keeps only copied values.
            std::vector<const Transform*> stack = {&t->transform()};
            while (!stack.empty()) {
                const Transform* at = stack.back();
                stack.pop_back();
                if (const MeshRenderer* r = at->gameObject().GetComponent<MeshRenderer>()) renderers.push_back(r);
                for (const Transform* child : at->children()) stack.push_back(child);
            }
            ASSERT_FALSE(renderers.empty()) << name;
            // The top of each piece's bounds has to be below -0.8, and the limit itself fails:
            // -0.9 passes, -0.8 does not.
            for (const MeshRenderer* r : renderers)
                EXPECT_LT(r->bounds().max().y, -0.8f) << name << "/" << r->gameObject().name();
        }
}
