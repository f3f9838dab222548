#include "platform/render/gl/Shaders.h"

namespace zorvik::gl {

const char* const kPreludeDesktop = "#version 330 core\n";
const char* const kPreludeEs = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// What both mesh vertex shaders read: the mesh's vertex, and per instance the model
// matrix as four columns, the colour, and the emission with the lit flag in its alpha.
const char* const kMeshInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;

uniform mat4 uViewProjection;

mat4 InstanceModel() {
    return mat4(aModel0, aModel1, aModel2, aModel3);
}
)";

// What every fragment shader of the scene shares: the fog, linear in the distance from the
// camera between its start and end.
const char* const kFogFragment = R"(
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;              // start, end, on (0 or 1)

vec3 Fogged(vec3 color, vec3 worldPosition) {
    if (uFog.z < 0.5) return color;
    float d = length(worldPosition - uCameraPosition);
    float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
    return mix(color, uFogColor, f);
}
)";

const char* const kMeshVertex = R"(
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vColor;
out vec4 vEmission;

void main() {
    mat4 model = InstanceModel();
    vec4 world = model * vec4(aPosition, 1.0);
    // The inverse transpose keeps normals right under non-uniform and negative scale.
    mat3 normalMatrix = transpose(inverse(mat3(model)));
    vWorldPosition = world.xyz;
    vNormal = normalMatrix * aNormal;
    vColor = aColor;
    vEmission = aEmission;
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec4 vColor;
in vec4 vEmission;

uniform vec3 uAmbient;
uniform vec3 uLightDirection;   // the way the light travels
uniform vec3 uLightRadiance;
uniform int uPointCount;
uniform vec3 uPointPosition[4];
uniform vec3 uPointRadiance[4];
uniform float uPointRange[4];

layout(location = 0) out vec4 fragColor;

void main() {
    vec3 base = vColor.rgb;
    vec3 color = base;
    if (vEmission.a > 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 light = uAmbient + uLightRadiance * max(dot(n, -uLightDirection), 0.0);
        for (int i = 0; i < 4; ++i) {
            if (i >= uPointCount) break;
            vec3 toLight = uPointPosition[i] - vWorldPosition;
            float d = length(toLight);
            float fall = clamp(1.0 - d / max(uPointRange[i], 0.0001), 0.0, 1.0);
            light += uPointRadiance[i] * max(dot(n, toLight / max(d, 0.0001)), 0.0) * fall * fall;
        }
        color = base * light;
    }
    color += vEmission.rgb;
    fragColor = vec4(Fogged(color, vWorldPosition), vColor.a);
}
)";

// The same light as kMeshFragment without point lights: over a flat face the normal, and so
// the light, is one value, so the vertices carry the lit colour and a pixel only adds the fog.
const char* const kFlatMeshVertex = R"(
uniform vec3 uAmbient;
uniform vec3 uLightDirection;   // the way the light travels
uniform vec3 uLightRadiance;

out vec3 vWorldPosition;
flat out vec4 vColor;

void main() {
    mat4 model = InstanceModel();
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 color = aColor.rgb;
    if (aEmission.a > 0.5) {
        // Faces are culled from behind, so the one drawn faces the viewer with this normal.
        vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
        color = color * (uAmbient + uLightRadiance * max(dot(n, -uLightDirection), 0.0));
    }
    vWorldPosition = world.xyz;
    vColor = vec4(color + aEmission.rgb, aColor.a);
    gl_Position = uViewProjection * world;
}
)";

const char* const kFlatMeshFragment = R"(
in vec3 vWorldPosition;
flat in vec4 vColor;

layout(location = 0) out vec4 fragColor;

void main() {
    fragColor = vec4(Fogged(vColor.rgb, vWorldPosition), vColor.a);
}
)";

// One triangle that covers the screen, at the far plane. The way from the camera to a
// point of the far plane is linear across the screen, so the vertices work it out and a
// pixel only turns it into the sky's colour.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = far.xyz / far.w - uCameraPosition;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky's colour from the bottom one at the horizon (and below) to the top one overhead.
const char* const kSkyFragmentHead = R"(
in vec3 vDirection;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform float uSkyExponent;
layout(location = 0) out vec4 fragColor;

// How far up the sky the pixel looks: 0 at the horizon and below, 1 overhead.
float Up() {
    return clamp(vDirection.y * inversesqrt(dot(vDirection, vDirection)), 0.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
void main() {
    float t = pow(Up(), max(uSkyExponent, 0.01));
    fragColor = vec4(mix(uSkyBottom, uSkyTop, t), 1.0);
}
)";

// The same for an exponent of 1, the maps' own: a power costs a software rasteriser a
// logarithm and an exponential at every pixel of the sky.
const char* const kSkyLinearFragment = R"(
void main() {
    fragColor = vec4(mix(uSkyBottom, uSkyTop, Up()), 1.0);
}
)";

// A camera-facing square per particle; the corner comes from the vertex id.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 aPositionSize;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorldPosition;

void main() {
    int id = gl_VertexID;
    // Two triangles: 0 1 2, 2 1 3 over the corners (-,-) (+,-) (-,+) (+,+).
    int corner = id < 3 ? id : (id == 3 ? 2 : (id == 4 ? 1 : 3));
    vec2 c = vec2(float(corner & 1), float((corner >> 1) & 1)) - 0.5;
    vec3 world = aPositionSize.xyz + (uCameraRight * c.x + uCameraUp * c.y) * aPositionSize.w;
    vCorner = c;
    vColor = aColor;
    vWorldPosition = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorldPosition;
layout(location = 0) out vec4 fragColor;

void main() {
    float r = length(vCorner) * 2.0;
    float alpha = vColor.a * (1.0 - smoothstep(0.6, 1.0, r));
    if (alpha <= 0.003) discard;
    fragColor = vec4(Fogged(vColor.rgb, vWorldPosition), alpha);
}
)";

}  // namespace zorvik::gl
