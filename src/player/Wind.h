#pragma once
// Wind: an ambient gust in a map's environment. It plays its audio source at
// random whole-second intervals of 0 to 19 s for as long as the environment
// stands; it has no effect on the player.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace zorvik {

class AudioSource;

class Wind : public Behaviour {
    ZV_COMPONENT(Wind)
public:
    Ref<AudioSource> _source;

    Routine CRPlayWind();

protected:
    void Start() override;
};

}  // namespace zorvik
