/*
 * Exposes LoadLevel by name, so a call by text can load the chosen scene.
 */
#include "foundation/LoadSceneByName.h"

#include "platform/core/World.h"

namespace zorvik {

LoadSceneByName::LoadSceneByName() { Expose("LoadLevel", &LoadSceneByName::LoadLevel); }

void LoadSceneByName::LoadLevel() { World::Current().LoadScene(SceneName); }

}  // namespace zorvik
