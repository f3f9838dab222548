#include "content/screens/RankBlockContent.h"

#include "content/ScreenBlocks.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/Button.h"
#include "ui/UIManager.h"
#include "ui/screens/GameOverScreen.h"
#include "ui/screens/RankBlock.h"

namespace zorvik {
namespace {

using namespace palette;

constexpr float kAvatar = 150;  // the avatar's side, inside its frame

// Head and shoulders in grey, shown until a neighbour's own avatar arrives.
Texture2DRef DefaultAvatar() {
    constexpr int kSize = 32;
    auto t = std::make_shared<Texture2D>(kSize, kSize);
    const Color ground = Color::Hex(0xD9DEE8), figure = Color::Hex(0x8D97AB);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float hx = x - 15.5f, hy = y - 11.5f;          // head
            const float sx = (x - 15.5f) / 12.0f, sy = (y - 33.0f) / 11.0f;  // shoulders
            const bool on = hx * hx + hy * hy <= 36.0f || sx * sx + sy * sy <= 1.0f;
            t->SetPixel(x, y, on ? figure : ground);
        }
    t->Apply();
    return t;
}

// One neighbour: a caption, a framed avatar with a waiting mark over it, and the name.
void BuildNeighbour(Transform* card, RankBlock& block, bool ahead) {
    const char* side = ahead ? "Ahead" : "Behind";
    GameObject& obj = UIFactory::CreateUIObject(ahead ? "AheadOfRankObj" : "BehindRankObj", card);
    Place(RT(obj), kTop, {ahead ? -220.0f : 220.0f, -250}, {400, 300});
    Transform* o = &obj.transform();
    Label(o, "Caption", ahead ? "AHEAD" : "BEHIND", 34, kTop, {0, -22}, {400, 44}, kGold);
    Image& frame = UIFactory::CreateImage(o, std::string(side) + "Frame", kPlain, {kAvatar + 16, kAvatar + 16});
    Place(RT(frame), kTop, {0, -140}, {kAvatar + 16, kAvatar + 16});
    frame.SetCornerRadius(20);
    frame.SetRaycastTarget(false);
    RawImage& avatar = UIFactory::CreateUIObject(std::string(side) + "Avatar", &frame.transform()).AddComponent<RawImage>();
    Place(RT(avatar), kCentre, {0, 0}, {kAvatar, kAvatar});
    avatar.SetRaycastTarget(false);
    Text& waiting = Label(o, ahead ? "AheadOfWiatRankObj" : "BehindWiatRankObj", "...", 60, kTop, {0, -140},
                          {kAvatar, kAvatar});
    Text& name = Label(o, std::string(side) + "RankUserName", "", 38, kTop, {0, -262}, {400, 52});
    if (ahead) {
        block.AheadOfRankObj = obj;
        block.AheadFrame = frame.gameObject();
        block.AheadAvatar = avatar;
        block.AheadOfWiatRankObj = waiting.gameObject();
        block.AheadOfRankUserName = name;
    } else {
        block.BehindRankObj = obj;
        block.BehindFrame = frame.gameObject();
        block.BehindAvatar = avatar;
        block.BehindWiatRankObj = waiting.gameObject();
        block.BehindRankUserName = name;
    }
    obj.SetActive(false);
}

// Gold, silver and bronze: one medal shows, beside the place line, for places 1 to 3.
void BuildMedals(Transform* card, RankBlock& block) {
    GameObject& best = UIFactory::CreateUIObject("BestPlayer", card);
    Place(RT(best), kTop, {-380, -58}, {84, 84});
    for (std::uint32_t hex : {0xFFC928u, 0xC9D1DCu, 0xD08A4Eu}) {
        Image& medal = UIFactory::CreateImage(&best.transform(), "Place", Color::Hex(hex), {84, 84});
        RT(medal).Stretch();
        medal.SetCornerRadius(42);
        medal.SetRaycastTarget(false);
        medal.SetEnabled(false);
        block.placeImgs.push_back(medal);
    }
    best.SetActive(false);
    block.bestPlayer = best;
}

}  // namespace

void BuildRankBlock(Transform* root, UIManager& ui, GameOverScreen& over) {
    Image& card = UIFactory::CreateImage(root, "RankBlock", kBand, {900, 480});
    // Under the new-record badge; its foot stays clear of the reward buttons over the game-over menu.
    Place(RT(card), kTop, {0, -560}, {900, 480}, {0.5f, 1});
    card.SetCornerRadius(40);
    // A tap on the card opens the whole leaderboard.
    Button& open = card.gameObject().AddComponent<Button>();
    open.SetTargetGraphic(&card);
    open.onClick().AddListener(&ui, &UIManager::ShowLeaderboardUI);
    Label(&card.transform(), "Hint", "TAP FOR THE LEADERBOARD", 28, kBottom, {0, 34}, {860, 44}, kPlain, false);
    // On the screen's always-active holder, so it hears the profile events while the card is hidden.
    auto& block = over.gameObject().AddComponent<RankBlock>();
    block.gameManager = over.gameManager;
    block.AvatarImage = DefaultAvatar();
    Transform* c = &card.transform();
    // The place is written at size 32 inside the line: the line is set smaller and
    // scaled up, so the number stands out and the whole reads at the screen's size.
    Text& line = Label(c, "MyRank", "", 28, kTop, {30, -58}, {520, 60});
    line.transform().SetLocalScale({1.5f, 1.5f, 1});
    line.gameObject().SetActive(false);
    block.MyRank = line;
    BuildMedals(c, block);
    BuildNeighbour(c, block, true);
    BuildNeighbour(c, block, false);
    card.gameObject().SetActive(false);
    over.rankBlock = block;
    over.rankPanel = card.gameObject();
}

}  // namespace zorvik
