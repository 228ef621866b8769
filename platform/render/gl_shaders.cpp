#include "platform/render/gl_shaders.h"

namespace gs::glsl {

const char* const kMeshVertex = GS_GLSL_VERSION R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

#define GS_FOG_GLSL                                                  \
    "uniform int uFog;\n"                                            \
    "uniform vec3 uFogColor;\n"                                      \
    "uniform float uFogDensity;\n"                                   \
    "uniform vec3 uCameraPosition;\n"                                \
    "vec3 applyFog(vec3 c, vec3 world) {\n"                          \
    "    if (uFog == 0) return c;\n"                                 \
    "    float d = length(world - uCameraPosition) * uFogDensity;\n" \
    "    return mix(uFogColor, c, clamp(exp(-d * d), 0.0, 1.0));\n"  \
    "}\n"

const char* const kStandardFragment = GS_GLSL_VERSION GS_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uAmbient;
uniform int uHasSun;
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;
uniform int uLightCount;
uniform vec4 uLightPosition[4];   // xyz, w = range
uniform vec4 uLightColor[4];      // rgb x intensity
uniform vec4 uLightSpot[4];       // xyz direction, w = cos of half angle (-2: a point light)
uniform int uHasTexture;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    // Planes and quads are seen from both sides: light the side that faces the eye.
    if (dot(n, toEye) < 0.0) n = -n;
    vec4 base = uColor;
    if (uHasTexture != 0) base *= texture(uMainTex, vUv);
    vec3 light = uAmbient;
    vec3 specular = vec3(0.0);
    if (uHasSun != 0) {
        vec3 l = -normalize(uSunDirection);
        float diffuse = max(dot(n, l), 0.0);
        light += uSunColor * diffuse;
        vec3 h = normalize(l + toEye);
        specular += uSunColor * pow(max(dot(n, h), 0.0), 32.0) * 0.15 * step(0.0, diffuse);
    }
    for (int i = 0; i < uLightCount; ++i) {
        vec3 d = uLightPosition[i].xyz - vWorld;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float fall = clamp(1.0 - dist / uLightPosition[i].w, 0.0, 1.0);
        fall *= fall;
        if (uLightSpot[i].w > -1.5) {
            float c = dot(-l, normalize(uLightSpot[i].xyz));
            fall *= smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.2), c);
        }
        light += uLightColor[i].rgb * max(dot(n, l), 0.0) * fall;
    }
    vec3 c = base.rgb * light + specular;
    fragColor = vec4(applyFog(c, vWorld), base.a);
}
)";

const char* const kUnlitFragment = GS_GLSL_VERSION GS_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform int uHasTexture;
uniform int uDepthTexture;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
    vec4 c = uColor;
    if (uHasTexture != 0) {
        vec4 t = texture(uMainTex, vUv);
        c *= uDepthTexture != 0 ? vec4(t.rrr, 1.0) : t;
    }
    fragColor = vec4(applyFog(c.rgb, vWorld), c.a);
}
)";

// The rain map's coordinates are linear in the world position, so the vertices carry them and
// each fragment only divides.
const char* const kRainVertex = GS_GLSL_VERSION R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat4 rainViewMatrix;
uniform mat4 rainProjectionMatrix;
out vec4 vRainClip;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vRainClip = rainProjectionMatrix * (rainViewMatrix * world);
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

const char* const kRainFragment = GS_GLSL_VERSION R"(
in vec4 vRainClip;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D rainDepthTexture;
uniform int uHasRainDepth;
uniform float uTime;
out vec4 fragColor;
float hash(float x) { return fract(sin(x * 91.17) * 43758.5453); }
void main() {
    // Streaks: thin columns of broken lines falling over time. Most of the sheet is empty, so
    // the gaps go before the depth map is read: each factor that is zero discards at once,
    // cheapest first.
    float column = floor(vUv.x * 140.0);
    float across = abs(fract(vUv.x * 140.0) - 0.5);
    if (across >= 0.22) discard;
    if (hash(column + 3.0) < 0.3) discard;
    float y = fract(vUv.y * 5.0 + uTime * (1.5 + hash(column)) + hash(column + 7.0));
    if (y <= 0.6) discard;
    float streak = smoothstep(0.22, 0.05, across) * smoothstep(0.6, 0.8, y);
    if (streak <= 0.01) discard;
    if (uHasRainDepth != 0) {
        // Where this drop lands in the rain camera's depth map; deeper than the occluder means
        // it is under a roof.
        vec3 map = (vRainClip.xyz / vRainClip.w) * 0.5 + 0.5;
        if (all(greaterThanEqual(map, vec3(0.0))) && all(lessThanEqual(map, vec3(1.0)))) {
            float occluder = texture(rainDepthTexture, map.xy).r;
            if (map.z > occluder + 0.002) discard;
        }
    }
    fragColor = vec4(uColor.rgb, uColor.a * streak);
}
)";

const char* const kDepthFragment = GS_GLSL_VERSION R"(
void main() {}
)";

const char* const kScreenVertex = GS_GLSL_VERSION R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = GS_GLSL_VERSION R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;  // of the camera's rotation only
uniform vec3 uSkyTint;
uniform vec3 uGroundColor;
uniform float uExposure;
uniform float uRotation;  // degrees about the vertical
uniform float uStars;
uniform vec3 uSunDirection;
uniform int uHasSun;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w);
    float a = radians(uRotation);
    d = vec3(cos(a) * d.x - sin(a) * d.z, d.y, sin(a) * d.x + cos(a) * d.z);
    float up = d.y;
    vec3 horizon = mix(uSkyTint, vec3(1.0), 0.45);
    vec3 c = up > 0.0 ? mix(horizon, uSkyTint, pow(up, 0.6)) : mix(horizon * 0.8, uGroundColor, clamp(-up * 4.0, 0.0, 1.0));
    if (uStars > 0.0 && up > 0.0) {
        vec3 cell = floor(d * 180.0);
        float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
        c += vec3(step(0.997, h)) * uStars * up;
    }
    if (uHasSun != 0) {
        float s = max(dot(d, -normalize(uSunDirection)), 0.0);
        c += vec3(1.0, 0.9, 0.7) * (pow(s, 800.0) * 4.0 + pow(s, 8.0) * 0.15);
    }
    fragColor = vec4(c * uExposure, 1.0);
}
)";

const char* const kCopyFragment = GS_GLSL_VERSION R"(
in vec2 vNdc;
uniform sampler2D uSource;
uniform float uAlpha;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uSource, vNdc * 0.5 + 0.5).rgb, uAlpha);
}
)";

const char* const kSpriteVertex = GS_GLSL_VERSION R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aLocal;  // -1..1 across the quad (UI: radial fill coordinates)
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
out vec2 vLocal;
void main() {
    vColor = aColor;
    vUv = aUv;
    vLocal = aLocal;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kSpriteFragment = GS_GLSL_VERSION R"(
in vec4 vColor;
in vec2 vUv;
in vec2 vLocal;
uniform int uMode;  // 0 flat, 1 soft round particle, 2 font atlas alpha
uniform sampler2D uAtlas;
uniform float uFill;  // radial fill share; > 1 when not radial
uniform float uFillStart;  // turns clockwise from the top
uniform float uFillClockwise;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uMode == 1) {
        float r = length(vLocal);
        c.a *= clamp(1.0 - r, 0.0, 1.0) * 1.5;
    } else if (uMode == 2) {
        c.a *= texture(uAtlas, vUv).r;
    }
    if (uFill <= 1.0) {
        float turn = fract(atan(vLocal.x, vLocal.y) / 6.2831853 - uFillStart + 1.0);
        if (uFillClockwise < 0.5) turn = fract(1.0 - turn);
        if (turn > uFill) discard;
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

}  // namespace gs::glsl
