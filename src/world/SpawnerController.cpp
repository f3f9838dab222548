/*
 * Fills a row with moving planes: a first batch laid out at once, then another each time the last
 * has moved far enough from the spawn point. GetStarted looks up the level's template names and
 * starts the SpawnPlanes coroutine, which places planes through SpawnNewPlane and turns widths
 * into distances and waiting times. Planes come from GameManager's static pool while it holds any,
 * otherwise from a template. nextPlaneIndex names the template due next, whose width enters the
 * spacing before that plane exists.
 */
#include "world/SpawnerController.h"

#include "flow/GameManager.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "world/LevelManager.h"
#include "world/PlaneController.h"

namespace zorvik {

void SpawnerController::Start() { GetStarted(); }

void SpawnerController::GetStarted() {
    // A row kept across a retry outlives the game controller it found first.
    if (!gameManager) {
        gameManagerObj = GameObject::FindWithTag("GameManager");
        if (gameManagerObj) gameManager = gameManagerObj->GetComponent<GameManager>();
    }
    // Lowered before the coroutine starts, because SpawnPlanes ends at its next plane while this
    // is true, and true is the default.
    stopRandom = false;
    const LevelInfo* level = gameManager ? gameManager->GetCurrentLevelInfo() : nullptr;
    if (level && !level->planes.empty()) StartCoroutine(SpawnPlanes(initialPlanes, &level->planes), "SpawnPlanes");
}

float SpawnerController::TemplateWidth(const std::vector<std::string>& planes, int index) const {
    // The index may come from a longer list of an earlier level; it then counts as width 0 instead
    // of reading past the end.
    if (index < 0 || index >= static_cast<int>(planes.size())) return 0;
    const GameObject* t = World::Current().FindTemplate(planes[static_cast<std::size_t>(index)]);
    return t ? t->transform().localScale().x : 0.0f;
}

float SpawnerController::RandomGap() const { return Random::Range(planeMinOffset, planeMaxOffset); }

// Without a game manager the row counts as moving.
bool SpawnerController::Frozen() const { return gameManager && gameManager->freezeAllMovement; }

Routine SpawnerController::SpawnPlanes(int Planes, const std::vector<std::string>* planeList) {
    const std::vector<std::string>& planes = *planeList;
    if (Planes > 0) {
        Vector3 p = transform().position();
        float firstPlanSize = 0;
        for (int i = 0; i < initialPlanes; ++i) {
            float w = 0;
            SpawnNewPlane(p, w, planes);
            if (i == 0) firstPlanSize = w;
            float n = TemplateWidth(planes, nextPlaneIndex);
            // Centres lie half of both widths plus the gap apart: widths 4 and 6 with a gap of 1
            // put the next centre 6 further on.
            p += planeMoveDirection * (w / 2 + n / 2 + RandomGap());
        }
        // The first plane laid is the one at the spawn point, so its width, not that of the last
        // one, sets the wait.
        float nextlength = firstPlanSize / 2 + TemplateWidth(planes, nextPlaneIndex) / 2 + RandomGap();
        // The frame time joins the divisor here only, so a speed of 0 cannot divide by zero.
        float time = nextlength / (planeSpeed + Time::deltaTime());
        for (float waited = 0; waited < time;) {
            if (!Frozen()) waited += Time::deltaTime();
            co_await NextFrame();
        }
    }
    for (;;) {
        // Not read during the wait below, so a stop requested meanwhile takes effect once that
        // wait is over.
        if (stopRandom) co_return;
        if (Frozen()) {
            co_await NextFrame();
            continue;
        }
        float planSize = 0;
        SpawnNewPlane(transform().position(), planSize, planes);
        float length = planSize / 2 + TemplateWidth(planes, nextPlaneIndex) / 2 + RandomGap();
        float time = length / planeSpeed;
        for (float waited = 0; waited < time;) {
            // Yielding before adding leaves out the frame that placed the plane. A length of 6 at
            // speed 2 takes 3 seconds, and frozen frames add nothing to them.
            co_await NextFrame();
            if (!Frozen()) waited += Time::deltaTime();
        }
    }
}

void SpawnerController::SpawnNewPlane(Vector3 planePosition, float& planSize, const std::vector<std::string>& planes) {
    auto& pool = GameManager::freePlanes;
    // Drop pooled planes that were destroyed meanwhile.
    std::erase_if(pool, [](const Ref<GameObject>& r) { return !r; });
    GameObject* plane = nullptr;
    float h = 0;
    bool reused = false;
    if (pool.empty()) {
        // A row reused at a later level may hold an index into a longer list of templates.
        if (planes.empty()) {
            planSize = 0;
            return;
        }
        if (nextPlaneIndex < 0 || nextPlaneIndex >= static_cast<int>(planes.size())) nextPlaneIndex = 0;
        const GameObject* t = World::Current().FindTemplate(planes[static_cast<std::size_t>(nextPlaneIndex)]);
        if (!t) {
            planSize = 0;
            return;
        }
        plane = &Instantiate(*t, Vector3::zero(), t->transform().localRotation());
        h = t->transform().localPosition().y;
        // The upper bound is excluded: three templates give 0 to 2. The draw happens here because
        // SpawnPlanes asks for the next width right after this call.
        nextPlaneIndex = Random::Range(0, static_cast<int>(planes.size()));
    } else {
        auto index = static_cast<std::size_t>(Random::Range(0, static_cast<int>(pool.size())));
        plane = pool[index].Get();
        // Taken out of the pool at once, so the same plane cannot be handed out twice.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
        reused = true;
    }
    plane->transform().SetPosition(planePosition);
    // The template's height is applied in the plane's own space, so the position must already be
    // set when TransformPoint is called.
    if (h != 0) plane->transform().SetPosition(plane->transform().TransformPoint({0, h, 0}));
    // Joining the row also brings a plane that waited under PoolHolder into the row's scene,
    // without a call to Unpark.
    plane->transform().SetParent(&transform(), true);
    if (PlaneController* pc = plane->GetComponent<PlaneController>()) {
        // Set before a pooled plane is switched on and started again, so that it starts with this
        // row's values and not those of its last use.
        pc->dir = planeMoveDirection;
        pc->speed = planeSpeed;
        if (reused) {
            plane->SetActive(true);
            pc->GetStarted();
        }
    }
    planSize = plane->transform().localScale().x;
}

}  // namespace zorvik
