#pragma once
// Shader sources in the common subset of GLSL 3.30 core and GLSL ES 3.00.
// Each body is compiled after a prelude that names the version (and, for ES,
// the default precision), so the same bodies serve the desktop and phones.

namespace zorvik::gl {

extern const char* const kPreludeDesktop;   // "#version 330 core"
extern const char* const kPreludeEs;        // "#version 300 es" + precision

// The two mesh vertex shaders are compiled after kMeshInputs; the mesh and particle
// fragment shaders after kFogFragment, which gives them `Fogged(color, worldPosition)`.
extern const char* const kMeshInputs;
extern const char* const kFogFragment;
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// For meshes whose faces are flat, lit only by the ambient and the directional light: the
// light is the same over a face, so it is worked out once a vertex instead of once a pixel.
extern const char* const kFlatMeshVertex;
extern const char* const kFlatMeshFragment;
extern const char* const kSkyVertex;
// The sky's fragment shaders are compiled after kSkyFragmentHead; the linear one serves
// an exponent of 1.
extern const char* const kSkyFragmentHead;
extern const char* const kSkyFragment;
extern const char* const kSkyLinearFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

}  // namespace zorvik::gl
