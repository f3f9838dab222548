#pragma once
// LoadSceneByName: a button target that loads the scene called `SceneName`
// (at the end of the frame, like every scene load).

#include <string>

#include "platform/core/Behaviour.h"

namespace zorvik {

class LoadSceneByName : public Behaviour {
    ZV_COMPONENT(LoadSceneByName)
public:
    std::string SceneName;

    LoadSceneByName();

    void LoadLevel();
};

}  // namespace zorvik
