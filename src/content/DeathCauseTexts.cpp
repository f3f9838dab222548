/*
 * Fills a table of short captions, indexed by the numeric value of each death cause.
 */
#include "content/DeathCauseTexts.h"

namespace zorvik {

std::array<std::string, kDeathCauseCount> DeathCauseTexts() {
    std::array<std::string, kDeathCauseCount> texts;
    // Writing through the cause keeps texts independent of enum order; unassigned slots stay
    // empty.
    auto at = [&](DeathCause c) -> std::string& { return texts[static_cast<std::size_t>(c)]; };
    at(DeathCause::Bullet) = "Hit by a bullet";
    at(DeathCause::Trap) = "Caught in a trap";
    at(DeathCause::Hazard) = "Hurt by a hazard";
    at(DeathCause::Fall) = "Fell off the planes";
    at(DeathCause::OutOfView) = "Carried out of view";
    return texts;
}

}  // namespace zorvik
