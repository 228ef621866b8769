/*
 * Holds the GLSL source of the renderer's passes as constant C strings, each put together from a
 * version text, shared macro snippets and a body. Vertex and fragment texts meet by the names and
 * types of their in and out variables, so a change to one has to be made in its partners too. The
 * mesh vertex body is built twice, for single parts and for batches. The lit and sky shaders work
 * in linear light and end in present(), while the unlit, rain and sprite shaders write their
 * colours without it. Edge smoothing needs its two passes in order, since the second relies on
 * depths left by the first.
 */
#include "platform/render/gl_shaders.h"

#include <string>

namespace gs::glsl {

// A batch (several parts drawn as one, GS_PARTS) moves each vertex by its part's matrix and
// colours it with its part's colour; the rest of the shader is the same.
const char* const kMeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aOcclusion;
#ifdef GS_PARTS
layout(location = 4) in float aPart;
uniform mat4 uParts[GS_PARTS];
uniform mat3 uPartNormals[GS_PARTS];
uniform vec4 uPartColors[GS_PARTS];  // linear
flat out vec4 vPartColor;
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#endif
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;  // world to the shadow map's 0..1 cube
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec3 vBox;        // the part's own space in metres: textures keep their size however it is scaled
// A texture is laid on the part like a box: each face takes the two axes across it, picked by
// the part's own normal once per triangle (the last corner's), in the part's space and the world's.
flat out vec3 vAcross;
flat out vec3 vUp;
flat out vec3 vWorldAcross;
flat out vec3 vWorldUp;
out vec3 vShadow;  // in the sun's map: its projection is square on, so no divide is needed
out float vOcclusion;
void main() {
#ifdef GS_PARTS
    int part = int(aPart + 0.5);
    mat4 uModel = uParts[part];
    mat3 uNormalMatrix = uPartNormals[part];
    vPartColor = uPartColors[part];
#endif
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vOcclusion = aOcclusion;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vec3 scale = vec3(length(uModel[0].xyz), length(uModel[1].xyz), length(uModel[2].xyz));
    vBox = aPosition * scale;
    vec3 bn = aNormal / max(scale, vec3(1e-4));
    vec3 an = abs(bn);
    if (an.x >= an.y && an.x >= an.z) {
        vAcross = vec3(0.0, 0.0, -sign(bn.x)), vUp = vec3(0.0, 1.0, 0.0);
    } else if (an.y >= an.z) {
        vAcross = vec3(1.0, 0.0, 0.0), vUp = vec3(0.0, 0.0, -sign(bn.y));
    } else {
        vAcross = vec3(sign(bn.z), 0.0, 0.0), vUp = vec3(0.0, 1.0, 0.0);
    }
    // The model's rotation alone: the texture is laid in metres, so its slopes are too.
    vWorldAcross = mat3(uModel) * (vAcross / scale);
    vWorldUp = mat3(uModel) * (vUp / scale);
    // Pushed off the surface along its normal, so a face does not shadow itself.
    vShadow = (uShadowMatrix * vec4(world.xyz + normalize(vNormal) * 0.06, 1.0)).xyz;
    gl_Position = uViewProjection * world;
}
)";
// Joined at run time because the body is a pointer shared with the batch text, not a literal the
// compiler could paste. The version text leads, as GLSL takes #version only ahead of other code.
// Column lengths of uModel give the part's scale: a corner at x = 0.5 on a part scaled by 4 has
// vBox.x = 2, so a one-unit cube runs -2..2 and uTiling 0.5 lays two repeats across it. Dividing
// vAcross and vUp by the scale before the matrix cancels it again, leaving world axes of unit
// length for the normal map.
const std::string kMeshVertexText = std::string(GS_GLSL_VERSION) + kMeshVertexBody;
// The parts text must stand between the version and the body: the body tests GS_PARTS in its
// #ifdef and sizes its arrays by it. The part number arrives as a float, so 0.5 is added before
// int() cuts off the fraction: 2.9999 becomes 3, where a bare cut would give 2 and move the vertex
// with the wrong part. The number is not clamped, so it has to stay below GS_PARTS. The fragment
// stage must be compiled with GS_PARTS too, or vPartColor goes unread and the parts are drawn in
// uColor alone.
const std::string kPartsVertexText = std::string(GS_GLSL_VERSION) + GS_PARTS_GLSL + kMeshVertexBody;

// Points into the buffer of the string above, so it has to be defined after it: within one file,
// such globals are set up in the order they are written. The string is const, which keeps the
// buffer in place until the program ends. Unlike the shaders below, which are plain literals, this
// pointer is null until the file's start-up code has run, so a global in another file must not
// read it while being set up.
const char* const kMeshVertex = kMeshVertexText.c_str();
// Follows the same order rule, with its own string as the owner. Attribute locations 0 to 3 are
// the same as for a single part and the batch adds location 4, so a batch's vertex layout is the
// plain one plus a part number. uModel and uNormalMatrix are locals here, not uniforms, so a
// program built from this text has no such uniforms to set: the matrices go into uParts and
// uPartNormals.
const char* const kPartsVertex = kPartsVertexText.c_str();

// A macro of literals, so the compiler can paste it between the version and a body. The share of
// the surface's own colour falls as exp(-distance x density): at 50 units and density 0.02 that is
// exp(-1), about 0.37, and the fog colour supplies the other 0.63. With uFog at 0 the colour
// returns unchanged and the fog's colour and density do not matter. uCameraPosition is declared
// here for the whole shader, and the lit one also takes its view direction from it, so it must be
// set there even without fog.
#define GS_FOG_GLSL                                                  \
    "uniform int uFog;\n"                                            \
    "uniform vec3 uFogColor;\n"                                      \
    "uniform float uFogDensity;\n"                                   \
    "uniform vec3 uCameraPosition;\n"                                \
    "vec3 applyFog(vec3 c, vec3 world) {\n"                          \
    "    if (uFog == 0) return c;\n"                                 \
    "    float d = length(world - uCameraPosition) * uFogDensity;\n" \
    "    return mix(uFogColor, c, clamp(exp(-d), 0.0, 1.0));\n"      \
    "}\n"

// Lighting is worked out in linear light; what reaches the screen is tone mapped (a filmic
// curve, so bright lamps and the sun roll off instead of clipping) and encoded for display. The
// encoding is c to the power 1/2.2, taken from square roots (within one level of 255 of it):
// a power is a logarithm and an exponential per channel, which a software rasteriser works out
// in long polynomials for every pixel.
#define GS_PRESENT_GLSL                                                                    \
    "vec3 present(vec3 c) {\n"                                                             \
    "    c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);\n" \
    "    vec3 r = sqrt(c);\n"                                                              \
    "    return 0.96845 * r + 0.08891 * sqrt(r) - 0.05852 * c;\n"                          \
    "}\n"

// Adds sky, sun and lamp light, then fogs, then calls present(), so fog is mixed in linear light
// before tone mapping. uLightCount must not exceed 4, the size of the lamp arrays. When the back
// of a surface is seen, n and the normal map's two axes are both multiplied by facing, which gives
// exactly the front's bumped normal reversed. A lamp fades by the square of what remains of its
// range: range 10 at distance 5 gives 0.5, then 0.25. Points outside the shadow map count as lit,
// and the map is not read where the sun's diffuse term is zero.
const char* const kStandardFragment = GS_GLSL_VERSION GS_FOG_GLSL GS_PRESENT_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec3 vBox;
flat in vec3 vAcross;
flat in vec3 vUp;
flat in vec3 vWorldAcross;
flat in vec3 vWorldUp;
in vec3 vShadow;
in float vOcclusion;
#ifdef GS_PARTS
flat in vec4 vPartColor;
#endif
uniform vec4 uColor;    // linear
uniform vec3 uAmbient;  // linear, from the sky; the ground gives back less
uniform int uHasSun;
uniform vec3 uSunDirection;  // the way the light travels, of unit length
uniform vec3 uSunColor;
uniform int uLightCount;
uniform vec4 uLightPosition[4];   // xyz, w = range
uniform vec4 uLightColor[4];      // rgb x intensity, linear
uniform vec4 uLightSpot[4];       // xyz unit direction, w = cos of half angle (-2: a point light)
uniform int uHasTexture;
uniform sampler2D uMainTex;      // colour, decoded to linear by the sampler
uniform int uHasNormalMap;
uniform sampler2D uNormalMap;
uniform float uTiling;           // repeats per metre
uniform int uShadowTaps;         // 0: no shadow map; 1, 4 or 9 filtered comparisons
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uSpecular;
uniform float uOcclusion;        // how much of the baked shade is shown (0 on low quality)
out vec4 fragColor;

float sunShadow() {
    vec3 p = vShadow;
    if (uShadowTaps == 0 || p.z >= 1.0) return 1.0;
    // Fades out towards the edge of the map instead of stopping at a line.
    vec2 edge = abs(p.xy - 0.5);
    float fade = smoothstep(0.42, 0.5, max(edge.x, edge.y));
    if (fade >= 1.0) return 1.0;
    float o = uShadowTexel;
    float s;
    if (uShadowTaps == 1) {
        s = texture(uShadowMap, p);
    } else if (uShadowTaps < 9) {
        s = texture(uShadowMap, p + vec3(-o, -o, 0.0)) + texture(uShadowMap, p + vec3(o, -o, 0.0)) +
            texture(uShadowMap, p + vec3(-o, o, 0.0)) + texture(uShadowMap, p + vec3(o, o, 0.0));
        s *= 0.25;
    } else {
        s = 0.0;
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x) s += texture(uShadowMap, p + vec3(float(x) * o * 1.5, float(y) * o * 1.5, 0.0));
        s /= 9.0;
    }
    return mix(s, 1.0, fade);
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    // Planes and quads are seen from both sides: light the side that faces the eye.
    float facing = dot(n, toEye) < 0.0 ? -1.0 : 1.0;
    n *= facing;
#ifdef GS_PARTS
    vec4 base = uColor * vPartColor;
#else
    vec4 base = uColor;
#endif
    if (uHasTexture != 0) {
        vec2 uv = vec2(dot(vBox, vAcross), dot(vBox, vUp)) * uTiling;
        base *= texture(uMainTex, uv);
        if (uHasNormalMap != 0) {
            vec3 m = texture(uNormalMap, uv).xyz * 2.0 - 1.0;
            n = normalize((vWorldAcross * m.x + vWorldUp * m.y) * facing + n * m.z);
        }
    }
    // The baked shade takes the sky's light, and some of the sun's, so a corner reads in daylight.
    float occlusion = mix(1.0, vOcclusion, uOcclusion);
    vec3 light = uAmbient * (0.75 + 0.25 * n.y) * occlusion;
    vec3 specular = vec3(0.0);
    if (uHasSun != 0) {
        vec3 l = -uSunDirection;
        float diffuse = max(dot(n, l), 0.0);
        float shadow = diffuse > 0.0 ? sunShadow() : 1.0;
        light += uSunColor * diffuse * shadow * (0.4 + 0.6 * occlusion);
        vec3 h = normalize(l + toEye);
        float shine = max(dot(n, h), 0.0);  // to the 32nd power, by squaring
        shine *= shine, shine *= shine, shine *= shine, shine *= shine, shine *= shine;
        specular += uSunColor * shine * uSpecular * step(0.0, diffuse) * shadow;
    }
    for (int i = 0; i < uLightCount; ++i) {
        vec3 d = uLightPosition[i].xyz - vWorld;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float fall = clamp(1.0 - dist / uLightPosition[i].w, 0.0, 1.0);
        fall *= fall;
        if (uLightSpot[i].w > -1.5) {
            float c = dot(-l, uLightSpot[i].xyz);
            fall *= smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.2), c);
        }
        light += uLightColor[i].rgb * max(dot(n, l), 0.0) * fall;
    }
    vec3 c = base.rgb * light + specular;
    fragColor = vec4(present(applyFog(c, vWorld)), base.a);
}
)";

// Takes no lights and does not call present(), so colours are written as given, apart from fog.
// The picture is laid by the mesh's own vUv, not in metres as in the lit shader, so it stretches
// with the part. A depth texture carries its value in red alone and would show as shades of red;
// spreading it over the three channels makes a depth of 0.8 a light grey, and the fixed alpha of 1
// leaves uColor's alpha in charge. uDepthTexture has no effect unless uHasTexture is set as well.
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

// The sheet is cut into 140 columns: vUv.x = 0.5 falls on 70.0, a border between columns, and is
// dropped, while a value giving 70.5 is mid-column. The three gap tests keep about 0.44 of the
// width, 0.7 of the columns and 0.4 of the height, so roughly one pixel in eight goes on to the
// later tests. Speed and offset come from the column number, so a streak moves as one piece. A
// drop outside the depth map is drawn untested. The 0.002 margin keeps a drop at 0.501 over an
// occluder at 0.500, but drops one at 0.503.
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

// Declares no colour output because the rasteriser writes the fragment's depth by itself; an empty
// main is enough for a pass whose result is the depth buffer. It reads no varyings, so it links
// with a vertex stage whatever that one passes on. It looks at neither texture nor alpha, so a
// see-through surface leaves the same depth as a solid one. A discard or a write to gl_FragDepth
// added here would generally cost the early depth test.
const char* const kDepthFragment = GS_GLSL_VERSION R"(
void main() {}
)";

// Makes one triangle from the vertex number alone: 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3),
// whose long side passes through (1,1), so it just covers the screen without the diagonal seam of
// two triangles. Draw three vertices with no attributes; the core profile still wants a vertex
// array object bound. With w at 1, vNdc runs linearly from -1 to 1 and the fragment shaders halve
// and shift it into texture coordinates. Depth comes out as 1.0 under the usual depth range, a
// value the second edge smoothing pass depends on.
const char* const kScreenVertex = GS_GLSL_VERSION R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky's directions are worked out at the corners of the screen's triangle: the way through
// a pixel is linear across the screen, so the pixels need only normalise it.
const char* const kSkyVertex = GS_GLSL_VERSION R"(
uniform mat4 uInverseViewProjection;  // of the camera's rotation only
uniform float uRotation;  // degrees about the vertical
out vec3 vDirection;      // turned by the sky's rotation
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec3 d = far.xyz / far.w;
    float a = radians(uRotation);
    vDirection = vec3(cos(a) * d.x - sin(a) * d.z, d.y, sin(a) * d.x + cos(a) * d.z);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Paints back to front: gradient, stars, clouds over the stars, then sun or moon over the clouds.
// The square root brings the sky tint in quickly, half way at up = 0.25, and the ground colour is
// full from about 0.17 below the horizon. A star needs a hash of at least 0.996, about one cell in
// 250, and the rest of the hash sets its brightness from 0 to 1. The 0.12 keeps the cloud divide
// finite at the horizon, where the cover has faded to nothing. Without a sun, s is 0, so its
// powers add no glow to the clouds.
const char* const kSkyFragment = GS_GLSL_VERSION GS_PRESENT_GLSL R"(
in vec3 vDirection;
uniform vec3 uSkyTint;      // linear, as every colour below
uniform vec3 uGroundColor;
uniform vec3 uHorizon;      // the haze at the horizon: the scene's fog colour when it has fog
uniform float uExposure;
uniform float uStars;     // how bright the stars are at night
uniform int uNight;       // a night sky: stars, and the sun's light comes from the moon
uniform vec3 uSunDirection;
uniform int uHasSun;
uniform int uHasClouds;
uniform sampler2D uClouds;
uniform float uTime;
out vec4 fragColor;
void main() {
    vec3 r = normalize(vDirection);
    vec3 sun = -normalize(uSunDirection);
    float up = r.y;
    vec3 c = up > 0.0 ? mix(uHorizon, uSkyTint, sqrt(clamp(up, 0.0, 1.0)))
                      : mix(uHorizon, uGroundColor, clamp(-up * 6.0, 0.0, 1.0));
    float s = uHasSun != 0 ? max(dot(r, sun), 0.0) : 0.0;
    // Powers of it by multiplying, cheaper than pow() per pixel.
    float s2 = s * s, s4 = s2 * s2, s6 = s4 * s2, s12 = s6 * s6, s60 = s12 * s12 * s12 * s12 * s12;
    if (uNight != 0 && up > 0.0) {
        vec3 cell = floor(r * 220.0);
        float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
        float twinkle = 0.6 + 0.4 * sin(uTime * 3.0 + h * 50.0);
        c += vec3(step(0.996, h) * (h - 0.996) * 250.0) * uStars * twinkle * smoothstep(0.0, 0.3, up);
    }
    if (uHasClouds != 0 && up > 0.0) {
        // A cloud layer overhead, seen flatter towards the horizon, drifting with the wind.
        vec2 p = r.xz / (up + 0.12) * 0.18 + vec2(uTime * 0.004, uTime * 0.0015);
        float cover = texture(uClouds, p).r * 0.7 + texture(uClouds, p * 2.7 + 0.3).r * 0.3;
        cover = smoothstep(0.25, 0.85, cover) * smoothstep(0.0, 0.25, up);
        vec3 lit = uNight != 0 ? uSkyTint * 1.8 + vec3(0.012, 0.012, 0.018) : mix(uHorizon, vec3(1.0), 0.6);
        lit *= 0.8 + 0.6 * s6;
        c = mix(c, lit, cover * 0.85);
    }
    if (uHasSun != 0) {
        if (uNight != 0) {
            // The moon: a pale disc with darker seas, and a glow about it.
            float disc = smoothstep(0.99955, 0.9997, s);
            vec3 across = normalize(cross(sun, vec3(0.0, 1.0, 0.0)));
            vec3 above = cross(across, sun);
            vec2 q = vec2(dot(r, across), dot(r, above)) * 40.0;
            float seas = uHasClouds != 0 ? texture(uClouds, q + 0.5).r : 0.0;
            c = mix(c, vec3(0.75, 0.75, 0.7) * (1.0 - seas * 0.35), disc);
            c += vec3(0.05, 0.06, 0.09) * s60;
        } else {
            c += vec3(1.0, 0.9, 0.7) * (smoothstep(0.9992, 0.9996, s) * 6.0 + s12 * 0.25);
        }
    }
    fragColor = vec4(present(c * uExposure), 1.0);
}
)";

// Edge smoothing (FXAA) in two passes over the finished view, into a target of its size. A
// software rasteriser works through both sides of a branch for a block of pixels, so a pass that
// blurred only along edges would pay for the blur on every pixel. The first pass copies each pixel
// and marks in the depth buffer whether it is on an edge; the second is drawn only where the
// depth test finds a mark, and blurs there.
#define GS_FXAA_GLSL                                                                                  \
    "uniform sampler2D uSource;\n"                                                                    \
    "out vec4 fragColor;\n"                                                                           \
    "float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }\n"                              \
    "vec3 at(ivec2 p, ivec2 last) { return texelFetch(uSource, clamp(p, ivec2(0), last), 0).rgb; }\n" \
    "// The pixel's texel, and the lumas of its four diagonal neighbours (nw, ne, sw, se), read\n"    \
    "// as they are: a filtered read is four on a software rasteriser.\n"                             \
    "vec3 around(out vec4 diagonal) {\n"                                                              \
    "    ivec2 p = ivec2(gl_FragCoord.xy);\n"                                                         \
    "    ivec2 last = textureSize(uSource, 0) - 1;\n"                                                 \
    "    diagonal = vec4(luma(at(p + ivec2(-1, -1), last)), luma(at(p + ivec2(1, -1), last)),\n"      \
    "                    luma(at(p + ivec2(-1, 1), last)), luma(at(p + ivec2(1, 1), last)));\n"       \
    "    return at(p, last);\n"                                                                       \
    "}\n"                                                                                             \
    "float lowest(float lm, vec4 d) { return min(lm, min(min(d.x, d.y), min(d.z, d.w))); }\n"         \
    "float highest(float lm, vec4 d) { return max(lm, max(max(d.x, d.y), max(d.z, d.w))); }\n"

// Has to run first, with the depth test on and passing for every pixel, because OpenGL writes no
// depth while the test is off. The limit grows with brightness: with a highest luma of 0.8 it is
// 0.12, so a lowest of 0.7 leaves depth 0 and one of 0.6 marks an edge with depth 1. The floor of
// 0.04 keeps faint noise in dark areas from being marked. The colour is copied in both cases,
// since the second pass leaves unmarked pixels alone. Neighbours past the border repeat the last
// texel. The source must not be the target's own texture.
const char* const kFxaaMarkFragment = GS_GLSL_VERSION GS_FXAA_GLSL R"(
void main() {
    vec4 d;
    vec3 m = around(d);
    float lm = luma(m), lo = lowest(lm, d), hi = highest(lm, d);
    fragColor = vec4(m, 1.0);
    // Most of the picture has no edge: it stays as it is.
    gl_FragDepth = hi - lo < max(0.04, hi * 0.15) ? 0.0 : 1.0;
}
)";

// The screen triangle lies at depth 1.0, so a less-or-equal or equal test passes on marks of 1 and
// fails on 0. For lumas of 0 on the left and 1 on the right, dir is (0,-2); divided by 0.0625 it
// is -32, clamped to -8, so the blur runs along the upright edge and reaches 4 texels each way.
// reduce keeps that divisor above zero. The wide blend b is given up for the narrow a when its
// luma leaves the neighbourhood's range, a sign that it reached beyond the edge. Samples fall
// between texels, so the source wants linear filtering.
const char* const kFxaaFragment = GS_GLSL_VERSION GS_FXAA_GLSL R"(
in vec2 vNdc;
uniform vec2 uTexel;  // one texel of the source
void main() {
    vec2 uv = vNdc * 0.5 + 0.5;
    vec4 d;
    vec3 m = around(d);
    float lm = luma(m), lo = lowest(lm, d), hi = highest(lm, d);
    float lnw = d.x, lne = d.y, lsw = d.z, lse = d.w;
    // Blur along the edge, not across it.
    vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
    vec3 a = 0.5 * (texture(uSource, uv - dir * (1.0 / 6.0)).rgb + texture(uSource, uv + dir * (1.0 / 6.0)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uSource, uv - dir * 0.5).rgb + texture(uSource, uv + dir * 0.5).rgb);
    float lb = luma(b);
    fragColor = vec4((lb < lo || lb > hi) ? a : b, 1.0);
}
)";

// Stretches the source over the viewport, so the two may differ in size and the sampler's filter
// does the scaling. The source's own alpha is ignored and uAlpha is written instead: with ordinary
// alpha blending, 0.25 lays a quarter of the source over three quarters of what is there, while 1
// replaces it. A uniform starts at 0 when the program is linked, so uAlpha must be set even for a
// plain copy. The colour is not passed through present(), so a view that is already tone mapped is
// not encoded twice.
const char* const kCopyFragment = GS_GLSL_VERSION R"(
in vec2 vNdc;
uniform sampler2D uSource;
uniform float uAlpha;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uSource, vNdc * 0.5 + 0.5).rgb, uAlpha);
}
)";

// There is no model matrix: corners arrive already placed in the space uViewProjection expects, so
// quads at different places can share one draw. Locations 1 and 3 hold a colour and a local
// position here, not a normal and occlusion, so a mesh's vertex layout does not fit this shader.
// aLocal has to run -1..1 whatever the quad's size, because the shapes measure distance in it:
// length 1 touches the middle of each side and about 1.41 the corners. Colours are interpolated,
// so corners of different colours give a gradient.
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
uniform int uMode;  // 0 flat, 1 soft round particle, 2 font atlas alpha, 3 a picture (RGBA)
uniform int uShape;  // 0 the whole quad, 1 disc, 2 ring, 3 vignette, 4 hurt arc, 5 scope, 6 slot plate,
                     // 11 and up the icons (iconDistance), 40 and up the menu icons
uniform sampler2D uAtlas;
uniform int uRadial;  // filled part way round (a reload ring, say): uFill of a turn shows
uniform float uFill;  // radial fill share
uniform float uFillStart;  // turns clockwise from the top
uniform float uFillClockwise;
out vec4 fragColor;

// Signed distances in the quad's -1..1 square: below zero inside.
float segment(vec2 p, vec2 a, vec2 b, float w) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - w;
}
float box(vec2 p, vec2 c, vec2 h) {
    vec2 d = abs(p - c) - h;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float ring(vec2 p, float r, float w) { return abs(length(p) - r) - w; }
float chevron(vec2 p, vec2 a, vec2 tip, vec2 b, float w) {
    return min(segment(p, a, tip, w), segment(p, tip, b, w));
}

// The control icons, drawn as line art so they stay sharp at any screen size.
float iconDistance(int icon, vec2 p) {
    if (icon == 1) {  // fire: a round standing on its rim
        float d = box(p, vec2(0.0, -0.2), vec2(0.22, 0.38));
        d = min(d, max(length(vec2(p.x, (p.y - 0.18) * 0.5)) - 0.22, 0.18 - p.y));
        return min(d, box(p, vec2(0.0, -0.66), vec2(0.28, 0.07)));
    }
    if (icon == 2) {  // reload: a circling arrow
        float a = atan(p.y, p.x);
        float d = ring(p, 0.55, 0.09);
        if (a > 0.25 && a < 1.25) d = max(d, 0.2);
        vec2 e = vec2(cos(1.25), sin(1.25)) * 0.55;
        return min(d, chevron(p, e + vec2(0.3, 0.18), e, e + vec2(0.22, -0.26), 0.09));
    }
    if (icon == 3)  // jump: an arrow up off a line
        return min(chevron(p, vec2(-0.5, -0.05), vec2(0.0, 0.45), vec2(0.5, -0.05), 0.1),
                   segment(p, vec2(-0.5, -0.5), vec2(0.5, -0.5), 0.09));
    if (icon == 4)  // crouch: an arrow down onto a line
        return min(chevron(p, vec2(-0.5, 0.45), vec2(0.0, -0.05), vec2(0.5, 0.45), 0.1),
                   segment(p, vec2(-0.5, -0.5), vec2(0.5, -0.5), 0.09));
    if (icon == 5) {  // grenade: a body, its lever and pin ring
        float d = length(p - vec2(0.0, -0.18)) - 0.5;
        d = min(d, box(p, vec2(0.12, 0.42), vec2(0.24, 0.08)));
        return min(d, ring(p - vec2(-0.32, 0.5), 0.14, 0.05));
    }
    if (icon == 6) {  // zoom: a scope reticle
        float d = ring(p, 0.62, 0.07);
        d = min(d, segment(p, vec2(0.0, -0.62), vec2(0.0, 0.62), 0.035));
        d = min(d, segment(p, vec2(-0.62, 0.0), vec2(0.62, 0.0), 0.035));
        return min(d, length(p) - 0.12);
    }
    if (icon == 7) {  // weapon switch: two arrows, one each way
        float d = segment(p, vec2(-0.6, 0.28), vec2(0.55, 0.28), 0.08);
        d = min(d, chevron(p, vec2(0.3, 0.53), vec2(0.58, 0.28), vec2(0.3, 0.03), 0.08));
        d = min(d, segment(p, vec2(0.6, -0.28), vec2(-0.55, -0.28), 0.08));
        return min(d, chevron(p, vec2(-0.3, -0.03), vec2(-0.58, -0.28), vec2(-0.3, -0.53), 0.08));
    }
    if (icon == 8)  // pause: two bars
        return min(box(p, vec2(-0.25, 0.0), vec2(0.11, 0.5)), box(p, vec2(0.25, 0.0), vec2(0.11, 0.5)));
    if (icon == 9)  // run: a double chevron forward
        return min(chevron(p, vec2(-0.55, 0.45), vec2(-0.1, 0.0), vec2(-0.55, -0.45), 0.1),
                   chevron(p, vec2(0.0, 0.45), vec2(0.45, 0.0), vec2(0.0, -0.45), 0.1));
    if (icon == 10) {  // fire mode: three rounds in a row
        float d = box(p, vec2(-0.4, -0.1), vec2(0.1, 0.35));
        d = min(d, box(p, vec2(0.0, -0.1), vec2(0.1, 0.35)));
        d = min(d, box(p, vec2(0.4, -0.1), vec2(0.1, 0.35)));
        d = min(d, length(p - vec2(-0.4, 0.3)) - 0.1);
        d = min(d, length(p - vec2(0.0, 0.3)) - 0.1);
        return min(d, length(p - vec2(0.4, 0.3)) - 0.1);
    }
    // The weapon slots' pictures: side views, muzzle to the right, drawn in a -2..2 by -1..1
    // box (the slot is twice as wide as it is tall).
    if (icon == 11) {  // pistol: slide, grip and trigger guard
        float d = box(p, vec2(0.15, 0.38), vec2(0.95, 0.2));
        d = min(d, box(p - vec2(-0.42, -0.28), vec2(0.0), vec2(0.24, 0.5)) - 0.04);
        d = min(d, ring(p - vec2(0.06, -0.02), 0.2, 0.055));
        return d;
    }
    if (icon == 12) {  // double barrel: two long barrels over a wooden stock
        float d = box(p, vec2(0.75, 0.24), vec2(1.15, 0.07));
        d = min(d, box(p, vec2(0.75, 0.06), vec2(1.15, 0.07)));
        d = min(d, box(p, vec2(-0.45, 0.1), vec2(0.2, 0.17)));
        d = min(d, segment(p, vec2(-0.55, 0.05), vec2(-1.75, -0.42), 0.16));
        return min(d, ring(p - vec2(-0.28, -0.16), 0.14, 0.045));
    }
    if (icon == 13 || icon == 17) {  // bolt sniper (17: semi-automatic with a magazine)
        float d = box(p, vec2(0.75, 0.12), vec2(1.15, 0.045));
        d = min(d, box(p, vec2(-0.2, 0.05), vec2(0.65, 0.11)));
        d = min(d, box(p, vec2(0.05, 0.46), vec2(0.55, 0.11)));  // the scope
        d = min(d, box(p, vec2(0.05, 0.3), vec2(0.06, 0.08)));
        d = min(d, segment(p, vec2(-0.8, 0.0), vec2(-1.8, -0.3), 0.17));
        d = min(d, box(p, vec2(-1.8, -0.18), vec2(0.06, 0.25)));
        if (icon == 13) d = min(d, segment(p, vec2(-0.3, 0.05), vec2(-0.42, -0.22), 0.05));  // bolt
        else d = min(d, box(p, vec2(0.12, -0.28), vec2(0.12, 0.25)));  // magazine
        return min(d, ring(p - vec2(-0.35, -0.15), 0.12, 0.04));
    }
    if (icon == 14) {  // pump shotgun: barrel over tube, a pump grip, a pistol-grip stock
        float d = box(p, vec2(0.6, 0.2), vec2(1.2, 0.07));
        d = min(d, box(p, vec2(0.5, 0.0), vec2(1.05, 0.06)));
        d = min(d, box(p, vec2(0.75, 0.02), vec2(0.3, 0.13)));  // the pump
        d = min(d, box(p, vec2(-0.45, 0.1), vec2(0.3, 0.17)));
        d = min(d, segment(p, vec2(-0.7, 0.02), vec2(-1.75, -0.32), 0.16));
        return min(d, ring(p - vec2(-0.3, -0.15), 0.13, 0.045));
    }
    if (icon == 15) {  // assault rifle: curved magazine, carry sight, straight stock
        float d = box(p, vec2(0.1, 0.15), vec2(0.8, 0.16));
        d = min(d, box(p, vec2(1.25, 0.17), vec2(0.5, 0.05)));
        d = min(d, box(p, vec2(-0.1, 0.4), vec2(0.35, 0.07)));
        d = min(d, segment(p, vec2(0.15, -0.05), vec2(0.35, -0.75), 0.13));  // the magazine
        d = min(d, segment(p, vec2(-0.4, -0.05), vec2(-0.55, -0.55), 0.12));
        return min(d, box(p, vec2(-1.3, 0.08), vec2(0.55, 0.14)));
    }
    if (icon == 16) {  // SMG: short body, long straight magazine, folded stock
        float d = box(p, vec2(0.15, 0.2), vec2(0.75, 0.18));
        d = min(d, box(p, vec2(1.1, 0.24), vec2(0.25, 0.06)));
        d = min(d, box(p, vec2(0.25, -0.5), vec2(0.1, 0.42)));  // the magazine
        d = min(d, segment(p, vec2(-0.4, 0.0), vec2(-0.52, -0.6), 0.12));
        return min(d, segment(p, vec2(-0.6, 0.25), vec2(-1.35, 0.25), 0.05));
    }
    if (icon == 18) {  // machine gun: heavy barrel with a shroud, box magazine, bipod
        float d = box(p, vec2(-0.1, 0.15), vec2(0.75, 0.2));
        d = min(d, box(p, vec2(1.15, 0.15), vec2(0.7, 0.09)));
        d = min(d, box(p, vec2(0.05, -0.35), vec2(0.3, 0.28)));  // the ammunition box
        d = min(d, segment(p, vec2(1.3, 0.05), vec2(1.05, -0.6), 0.04));
        d = min(d, segment(p, vec2(1.3, 0.05), vec2(1.55, -0.6), 0.04));
        return min(d, box(p, vec2(-1.3, 0.05), vec2(0.45, 0.17)));
    }
    if (icon == 19) {  // knife: a blade with a clipped point, guard and handle
        float blade = max(box(p, vec2(0.45, 0.05), vec2(0.95, 0.2)), dot(p - vec2(1.4, 0.25), normalize(vec2(0.45, 1.0))));
        float d = min(blade, box(p, vec2(-0.55, 0.05), vec2(0.06, 0.36)));
        return min(d, box(p, vec2(-1.1, 0.02), vec2(0.5, 0.15)) - 0.05);
    }
    if (icon == 20) {  // grenade, in a wide slot
        float d = length(p - vec2(0.0, -0.2)) - 0.55;
        d = min(d, box(p, vec2(0.12, 0.42), vec2(0.26, 0.09)));
        return min(d, ring(p - vec2(-0.36, 0.52), 0.15, 0.055));
    }
    if (icon == 21) {  // a padlock
        float d = box(p, vec2(0.0, -0.25), vec2(0.55, 0.42));
        return min(d, max(ring(p - vec2(0.0, 0.2), 0.33, 0.09), -p.y + 0.1));
    }
    return length(p) - 1.0;
}

// A sniper's scope: clear inside a round lens, black outside it, with a fine cross, thick posts
// towards the rim and range dots; `p` runs -1..1 over the screen's height.
float scopeCover(vec2 p, float aa) {
    float r = length(p);
    float lens = 0.9;
    float outside = smoothstep(lens - aa, lens + aa, r);
    float rim = smoothstep(lens - 0.08, lens, r) * 0.6;  // the tube's shadow inside the rim
    float d = min(segment(p, vec2(-lens, 0.0), vec2(lens, 0.0), 0.0025),
                  segment(p, vec2(0.0, -lens), vec2(0.0, lens), 0.0025));
    d = max(d, 0.03 - r);  // a small clear gap at the centre for the dot
    float posts = min(min(box(p, vec2(0.6, 0.0), vec2(0.3, 0.012)), box(p, vec2(-0.6, 0.0), vec2(0.3, 0.012))),
                      box(p, vec2(0.0, -0.6), vec2(0.012, 0.3)));
    d = min(d, posts);
    for (int i = 1; i <= 4; ++i) {
        float t = 0.075 * float(i);
        d = min(d, length(p - vec2(t, 0.0)) - 0.008);
        d = min(d, length(p - vec2(-t, 0.0)) - 0.008);
        d = min(d, length(p - vec2(0.0, -t)) - 0.008);
    }
    float lines = clamp(0.5 - d / aa, 0.0, 1.0) * 0.9;
    return max(outside, max(rim, lines));
}

// The menu icons, line art like the control icons.
float menuIconDistance(int icon, vec2 p) {
    if (icon == 0)  // play: a triangle pointing on
        return max(max(-0.42 - p.x, dot(p - vec2(-0.42, 0.58), normalize(vec2(0.58, 1.0)))),
                   dot(p - vec2(-0.42, -0.58), normalize(vec2(0.58, -1.0))));
    if (icon == 1) {  // settings: a cog with a hole
        float r = length(p), a = atan(p.y, p.x);
        float d = r - (0.56 + 0.16 * clamp(cos(a * 8.0) * 2.5, -1.0, 1.0));
        return max(d, 0.22 - r);
    }
    if (icon == 2)  // back: an arrow pointing back
        return min(chevron(p, vec2(0.05, 0.5), vec2(-0.45, 0.0), vec2(0.05, -0.5), 0.11),
                   segment(p, vec2(-0.42, 0.0), vec2(0.55, 0.0), 0.11));
    if (icon == 3) {  // sound: a speaker and its waves
        float d = box(p, vec2(-0.42, 0.0), vec2(0.14, 0.2));
        d = min(d, max(abs(p.y) - (0.16 + (p.x + 0.3) * 0.9), max(-0.3 - p.x, p.x - 0.05)));
        float wave = max(ring(p - vec2(-0.05, 0.0), 0.32, 0.06), 0.12 - p.x);
        wave = min(wave, max(ring(p - vec2(-0.05, 0.0), 0.58, 0.06), 0.2 - p.x));
        return min(d, max(wave, abs(p.y) - 0.55));
    }
    return length(p) - 1.0;
}

void main() {
    vec4 c = vColor;
    if (uShape > 0) {
        vec2 p = vLocal;
        float aa = max(fwidth(p.x), 1e-4) * 1.2;
        float r = length(p);
        // Icons, the weapon slot and the scope keep their proportions on a quad that is not
        // square: x is measured in units of the quad's half height.
        float aspect = fwidth(p.y) / max(fwidth(p.x), 1e-6);
        vec2 ps = vec2(p.x * aspect, p.y);
        float aas = max(fwidth(p.y), 1e-4) * 1.2;
        float d = uShape == 1 ? r - 1.0 : uShape == 2 ? ring(p, 0.94, 0.06) : uShape < 10 ? -1.0
                  : uShape >= 40 ? menuIconDistance(uShape - 40, ps) : iconDistance(uShape - 10, ps);
        float cover = clamp(0.5 - d / (uShape > 10 ? aas : aa), 0.0, 1.0);
        if (uShape == 1) {
            // A button: the face, lit a little towards its rim.
            float rim = smoothstep(0.84 - aa, 0.88, r);
            c.rgb = mix(c.rgb, vec3(1.0), rim * 0.35);
            c.a = mix(c.a, min(1.0, c.a * 1.6 + 0.1), rim);
        } else if (uShape == 2) {
            // A stick's well: a faint face inside a clear rim.
            cover = max(cover, step(r, 0.9) * 0.35);
        } else if (uShape == 3) {
            // A vignette: clear in the middle, deepest in the corners.
            cover = smoothstep(0.35, 1.35, r);
        } else if (uShape == 4) {
            // A hurt arc: a band near the rim, brightest at its outer edge, soft inside.
            cover = smoothstep(0.72, 0.9, r) * (1.0 - smoothstep(0.97, 1.0, r));
        } else if (uShape == 5) {
            cover = scopeCover(ps, aas);
        } else if (uShape == 6) {
            // A weapon slot: a rounded, see-through plate with a fine edge.
            float plate = box(ps, vec2(0.0), vec2(aspect, 1.0) - 0.18) - 0.16;
            cover = clamp(0.5 - plate / aas, 0.0, 1.0);
            float edge = clamp(0.5 - (abs(plate + 0.05) - 0.035) / aas, 0.0, 1.0);
            c.rgb = mix(c.rgb, vec3(1.0), edge * 0.45);
            c.a = mix(c.a, min(1.0, c.a * 1.4 + 0.12), edge);
        }
        c.a *= cover;
    }
    if (uMode == 1) {
        float r = length(vLocal);
        c.a *= clamp(1.0 - r, 0.0, 1.0) * 1.5;
    } else if (uMode == 2) {
        c.a *= texture(uAtlas, vUv).r;
    } else if (uMode == 3) {
        c *= texture(uAtlas, vUv);
    }
    if (uRadial != 0) {
        float turn = fract(atan(vLocal.x, vLocal.y) / 6.2831853 - uFillStart + 1.0);
        if (uFillClockwise < 0.5) turn = fract(1.0 - turn);
        if (turn > uFill) discard;
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

}  // namespace gs::glsl
