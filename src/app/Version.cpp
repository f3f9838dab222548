/*
 * Returns the version text fixed at compile time by ZORVIK_VERSION.
 */
#include "app/Version.h"

namespace zorvik {
const char* GameVersion() { return ZORVIK_VERSION; }
}  // namespace zorvik
