#pragma once
// GLSL sources of the built-in shaders, written once for OpenGL 3.3 core and OpenGL ES 3.0 /
// WebGL 2: each starts with GS_GLSL_VERSION and uses only what both dialects share.

#ifdef __EMSCRIPTEN__
#define GS_GLSL_VERSION            \
    "#version 300 es\n"            \
    "precision highp float;\n"     \
    "precision highp int;\n"       \
    "precision highp sampler2D;\n" \
    "precision highp sampler2DShadow;\n"
#else
#define GS_GLSL_VERSION "#version 330 core\n"
#endif

// Most parts a batch draws at once (render_backend.h), as the shaders' arrays are sized.
#define GS_PARTS_GLSL "#define GS_PARTS 24\n"

namespace gs::glsl {

// Meshes: position 0, normal 1, uv 2.
extern const char* const kMeshVertex;
extern const char* const kPartsVertex;  // the same for a batch of parts
// Sun with its shadow map, up to 4 point or spot lights, ambient, fog, textures with normal maps;
// tone mapped.
extern const char* const kStandardFragment;
extern const char* const kUnlitFragment;
extern const char* const kRainVertex;    // carries the rain map's clip coordinates
extern const char* const kRainFragment;  // drops cut away under occluders of the rain depth map
extern const char* const kDepthFragment;
// A full-screen triangle from gl_VertexID.
extern const char* const kScreenVertex;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;       // gradient, haze, clouds, sun or moon and stars
extern const char* const kFxaaMarkFragment;  // edge smoothing: copies, marks the edges in depth
extern const char* const kFxaaFragment;      // edge smoothing: blurs where the mark is
extern const char* const kCopyFragment;      // the previous frame, blended for motion blur
// Coloured, optionally textured quads: particles, lines (world), UI (pixels).
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace gs::glsl
