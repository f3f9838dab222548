#pragma once
// HudScreen: the header band (title, score, coins, best score), the level-change
// caption, the in-run button pad, the buff icons and the rows that tell what
// the current map still needs before the next one opens. It keeps the score,
// best score and coin texts current every frame.

#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "world/ItemType.h"

namespace zorvik {

class Animator;
class Buff;
class GameManager;
class GameObject;
class KeyPadController;
class Text;
class Transform;
struct LevelInfo;

class HudScreen : public Behaviour {
    ZV_COMPONENT(HudScreen)
public:
    HudScreen();

    // ---- Set in the scene (any may be missing; the steps that need it do nothing) ----
    Ref<GameManager> gameManager;
    Ref<GameObject> header;
    Ref<Text> title, titleChange, score, coinText, gmText, bestScore;
    Ref<GameObject> BestScoreObj, NextLevelInfoObj;
    Ref<KeyPadController> keyPadControl;
    Ref<GameObject> pauseButton;             // the touch player's way to the pause panel, shown in a run
    Ref<Transform> buffList;                 // parent of the buff icons
    Ref<Transform> decoHeadUpDisplayParent;  // parent of the decorations' floating markers
    Ref<Transform> ItemConditionParent;
    Ref<Text> Maptitle, ConditionScore;
    Ref<GameObject> conditionPrefab;  // one progress row, with children "Text" and "Image"
    float titleChangeSeconds = 1.5f;  // how long the level-change caption stays up
    Ref<Animator> scoreAnimator;      // taken from score on the first frame

    // ---- What the switchboard asks of it ----
    void Reset();
    void ShowForStart();
    void ShowForRun();
    void ShowForGameOver();
    void ShowScore(bool show);

    void ShowKeyPad(bool show, bool upJump);
    // Hidden as soon as the run ends: a dead run has nothing to pause.
    void ShowPauseButton(bool show);
    // The progress rows of what opens the next map; refreshed after an item is used.
    void InitNextLevelInfo();
    void UpdateNextLevelInfo();
    // The score row: "Need Score :" until the run's score on the map meets it, then "Score met :".
    void UpdateConditionScore();
    // The progress row's text of an item kind, if the current condition names it.
    Text* NextLevelInfoText(ItemType type) const;

    // ---- Event handlers ----
    void OnScoreUpdated(int newScore);
    void OnLevelChange(const LevelInfo& level);
    void BuffSpawn(Buff& buff);
    void BuffDeSpawn(Buff& buff);
    void OnItemUsed(ItemType type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void HideTitleChange();
    // The buff icons are pooled: an icon that ends waits with the pool holder for the
    // next buff of its template, in this scene or the next.
    GameObject& TakeIcon(GameObject& iconTemplate, Transform& list);
    void KeepIcon(GameObject& icon);
    void Remember(GameObject& icon, GameObject& iconTemplate);
    void KeepIconsAhead();
    void OnSceneUnloading();

    // -1 so the first frame always writes the texts.
    int _UpdateScore = -1;
    int _UpdateHighScore = -1;
    int _UpdateCoin = -1;
    // One progress row per needed item of the current map's condition.
    std::vector<std::pair<ItemType, Ref<Text>>> nextLevelInfos;
    // The icons this HUD has shown, each beside its template (the pool keeps them by template).
    std::vector<std::pair<Ref<GameObject>, Ref<GameObject>>> iconSources_;
};

}  // namespace zorvik
