#include "platform/render/gl_backend.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL 2: the OpenGL ES 3.0 subset the renderer keeps to
#else
#include <epoxy/gl.h>
#endif

#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/render/font_atlas.h"
#include "platform/render/frustum.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/png_writer.h"
#include "platform/render/sdl_window.h"
#include "platform/render/texture.h"

namespace gs {

namespace {

// Uniform names are looked up as views, so a set does not build a string each time.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

struct Program {
    GLuint id = 0;
    bool lit = false;        // one of the lit shader's variants
    std::uint64_t pass = 0;  // the pass its per-pass values were last set for
    int lights = -1;         // the light bits it was last given
    std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations;
    GLint loc(const char* name) {
        auto it = locations.find(std::string_view(name));
        if (it != locations.end()) return it->second;
        GLint l = glGetUniformLocation(id, name);
        locations.emplace(name, l);
        return l;
    }
    void set(const char* n, int v) { glUniform1i(loc(n), v); }
    void set(const char* n, float v) { glUniform1f(loc(n), v); }
    void set(const char* n, Vec3 v) { glUniform3f(loc(n), v.x, v.y, v.z); }
    void set(const char* n, Color c) { glUniform4f(loc(n), c.r, c.g, c.b, c.a); }
    void set(const char* n, const Mat4& m) { glUniformMatrix4fv(loc(n), 1, GL_FALSE, &m[0][0]); }
    void set(const char* n, Vec2 v) { glUniform2f(loc(n), v.x, v.y); }
};

// Colours are authored as they look on screen; lighting works in linear light.
float toLinear(float c) {
    return std::pow(std::max(c, 0.0f), 2.2f);
}
Vec3 toLinear(Color c) {
    return {toLinear(c.r), toLinear(c.g), toLinear(c.b)};
}

GLuint compile(GLenum type, const char* src, std::string* error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

bool link(Program& p, const char* vs, const char* fs, std::string* error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) return false;
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        if (error) *error = log;
        return false;
    }
    return true;
}

// A shader's integer switches made constants: each "uniform int NAME;" becomes "const int NAME =
// VALUE;", so the compiler drops what the value turns off. A software rasteriser works through
// both sides of a branch for a block of pixels; a constant leaves only the side taken.
std::string withConstants(std::string source, std::initializer_list<std::pair<const char*, int>> values) {
    for (auto [name, value] : values) {
        std::string declaration = std::string("uniform int ") + name + ";";
        if (auto at = source.find(declaration); at != std::string::npos)
            source.replace(at, declaration.size(),
                           std::string("const int ") + name + " = " + std::to_string(value) + ";");
    }
    return source;
}

// What the sprite shader is built for: its mode, its shape and whether it fills part way round.
int spriteKey(int mode, int shape, bool radial) {
    return (shape * 4 + mode) * 2 + (radial ? 1 : 0);
}

// GPU objects outlive neither their context nor a context change: meshes are process-wide, so
// each handle checks that the context that made it still lives before freeing or reusing it.
using ContextLife = std::shared_ptr<bool>;

struct GlMesh : Mesh::GpuHandle {
    ContextLife alive;
    GLuint vao = 0, vbo = 0, ebo = 0, parts = 0;
    GLsizei count = 0;
    ~GlMesh() override {
        if (!*alive) return;
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &parts);
        glDeleteBuffers(1, &ebo);
        glDeleteVertexArrays(1, &vao);
    }
};

struct GlTarget : RenderTexture::GpuHandle {
    ContextLife alive;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool depthOnly = false;
    int depthBits = 0;
    ~GlTarget() override {
        if (!*alive) return;
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &color);
        glDeleteTextures(1, &depth);
    }
};

// Builds (or rebuilds after a change of size or format) the GL objects of a target.
GlTarget* targetOf(RenderTexture& rt, const ContextLife& alive) {
    auto* t = dynamic_cast<GlTarget*>(rt.gpu.get());
    if (t && t->alive == alive && t->width == rt.width && t->height == rt.height &&
        t->depthOnly == rt.depthOnly() && t->depthBits == rt.depthBits)
        return t;
    auto fresh = std::make_unique<GlTarget>();
    fresh->alive = alive;
    t = fresh.get();
    t->width = rt.width, t->height = rt.height, t->depthOnly = rt.depthOnly(), t->depthBits = rt.depthBits;
    glGenFramebuffers(1, &t->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    if (!rt.depthOnly()) {
        glGenTextures(1, &t->color);
        glBindTexture(GL_TEXTURE_2D, t->color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.width, rt.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->color, 0);
    }
    if (rt.depthBits > 0 || rt.depthOnly()) {
        glGenTextures(1, &t->depth);
        glBindTexture(GL_TEXTURE_2D, t->depth);
        GLenum fmt = rt.depthBits >= 32 ? GL_DEPTH_COMPONENT32F
                                        : (rt.depthBits == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24);
        GLenum type = rt.depthBits >= 32 ? GL_FLOAT : GL_UNSIGNED_INT;
        glTexImage2D(GL_TEXTURE_2D, 0, fmt, rt.width, rt.height, 0, GL_DEPTH_COMPONENT, type, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t->depth, 0);
    }
    if (rt.depthOnly()) {
        const GLenum none = GL_NONE;  // glDrawBuffers: OpenGL ES has no glDrawBuffer
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    rt.gpu = std::move(fresh);
    return t;
}

// An image texture on the GPU: mipmapped, repeating, filtered across angles where the driver can.
struct GlImage : Texture::GpuHandle {
    ContextLife alive;
    GLuint id = 0;
    int filtering = -1;  // as set on it last (`filteringOf`): a change of quality sets it again
    ~GlImage() override {
        if (*alive) glDeleteTextures(1, &id);
    }
};

// Extension constants (the same values in desktop GL and GLES).
constexpr GLenum kMaxAnisotropy = 0x84FE, kMaxAnisotropyLimit = 0x84FF;

// The extension list as both desktop GL 3.3 core and OpenGL ES 3.0 give it.
bool hasExtension(std::string_view name) {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i)
        if (auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i))); e && name == e)
            return true;
    return false;
}

struct SpriteVertex {
    Vec3 position;
    Color color;
    Vec2 uv;
    Vec2 local;
};

class GlRenderBackend : public RenderBackend {
    static constexpr std::size_t kDrawsPerFlush = 64;

public:
    explicit GlRenderBackend(std::unique_ptr<SdlWindow> window) : window_(std::move(window)) {}
    ~GlRenderBackend() override {
        frame_.reset();
        glDeleteVertexArrays(1, &emptyVao_);
        for (auto& b : spriteBuffers_) {
            glDeleteVertexArrays(1, &b.vao);
            glDeleteBuffers(1, &b.vbo);
        }
        for (auto& b : casterBuffers_) {
            glDeleteVertexArrays(1, &b.vao);
            glDeleteBuffers(1, &b.vbo);
            glDeleteBuffers(1, &b.ebo);
        }
        glDeleteTextures(1, &history_);
        for (auto& [atlas, tex] : atlasTextures_) glDeleteTextures(1, &tex);
        glDeleteTextures(1, &dummyShadow_);
        capture_.reset();
        smoothed_.reset();
        shadowTarget_.reset();
        stillShadowTarget_.reset();
        for (Program* p : {&unlit_, &rain_, &depth_, &sky_, &copy_, &sprite_, &fxaaMark_, &fxaa_})
            glDeleteProgram(p->id);
        for (auto* cache : {&lit_, &sprites_, &skies_})
            for (auto& [key, p] : *cache) glDeleteProgram(p.id);
        *alive_ = false;
    }

    bool init(std::string* error) {
        struct Build {
            Program* p;
            const char* vs;
            const char* fs;
            const char* name;
        };
        for (Build b : {Build{&unlit_, glsl::kMeshVertex, glsl::kUnlitFragment, "Unlit"},
                        Build{&rain_, glsl::kRainVertex, glsl::kRainFragment, "Rain"},
                        Build{&depth_, glsl::kMeshVertex, glsl::kDepthFragment, "DepthOnly"},
                        Build{&sky_, glsl::kSkyVertex, glsl::kSkyFragment, "Sky"},
                        Build{&copy_, glsl::kScreenVertex, glsl::kCopyFragment, "Copy"},
                        Build{&sprite_, glsl::kSpriteVertex, glsl::kSpriteFragment, "Sprite"},
                        Build{&fxaaMark_, glsl::kScreenVertex, glsl::kFxaaMarkFragment, "FXAA edges"},
                        Build{&fxaa_, glsl::kScreenVertex, glsl::kFxaaFragment, "FXAA"}}) {
            std::string why;
            if (!link(*b.p, b.vs, b.fs, &why)) {
                if (error) *error = std::string("shader ") + b.name + ": " + why;
                return false;
            }
        }
        // The commonest variants of the lit shader now, for parts alone and in a batch, so that a
        // fault in them (a batch's arrays past the driver's uniforms) shows at start.
        if (!litProgram(4, true, false, true, 0, false, error)) return false;
        if (!litProgram(4, true, false, true, 0, true, error)) return false;
        if (&spriteProgram(2, 0, false, error) == &sprite_) return false;
        glGenVertexArrays(1, &emptyVao_);
        start_ = std::chrono::steady_clock::now();
        if (hasExtension("GL_EXT_texture_filter_anisotropic") ||
            hasExtension("GL_ARB_texture_filter_anisotropic"))
            glGetFloatv(kMaxAnisotropyLimit, &maxAnisotropy_);
        std::string why;
        clouds_ = TextureLibrary::global().load("clouds", &why);
        return true;
    }

    const char* name() const override { return "opengl"; }
    bool windowed() const override { return true; }
    Vec2 size() const override { return window_->drawableSize(); }
    bool pumpEvents(WindowEvents* sink) override { return window_->pump(sink); }

    // The 3D view is drawn into `frame_`, at the quality's share of the window. When that share
    // is below one or edges are smoothed, one more pass puts it on the window itself, and the UI
    // goes on top there, sharp: the finished picture is not copied again.
    void beginFrame() override {
        ++stats_.frames;
        nextSpriteBuffer_ = 0;
        nextCasterBuffer_ = 0;
        Vec2 s = size();
        int w = std::max(1, int(s.x)), h = std::max(1, int(s.y));
        float scale = std::clamp(quality_.resolutionScale, 0.25f, 1.0f);
        int fw = std::max(1, int(w * scale + 0.5f)), fh = std::max(1, int(h * scale + 0.5f));
        if (!frame_ || frame_->width != fw || frame_->height != fh) {
            frame_ = std::make_unique<RenderTexture>(fw, fh, 24);
            targetOf(*frame_, alive_);
            historyValid_ = false;
        }
        composed_ = fw != w || fh != h || quality_.fxaa;
        windowWidth_ = w, windowHeight_ = h;
        resolved_ = !composed_;
        viewScale_ = float(fw) / float(w);
        auto* t = static_cast<GlTarget*>(frame_->gpu.get());
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        glViewport(0, 0, fw, fh);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    void renderPass(const CameraPass& pass) override {
        ++stats_.passes;
        ++passSerial_;
        normalMaps_ = pass.quality.normalMaps;
        current_ = nullptr;
        forgetBindings();
        if (pass.shadows && !pass.sharesShadowMap && !(pass.target && pass.target->depthOnly()))
            renderShadowMap(pass);
        shadowsOn_ = pass.shadows && shadowMap_;
        GlTarget* target =
            pass.target ? targetOf(*pass.target, alive_) : static_cast<GlTarget*>(frame_->gpu.get());
        if (pass.target) ++pass.target->renderedFrames;
        bool depthOnly = pass.target && pass.target->depthOnly();
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
        // Views of the screen are drawn at the frame's scale.
        float k = pass.target ? 1.0f : viewScale_;
        int vx = int(pass.viewportX * k + 0.5f), vy = int(pass.viewportY * k + 0.5f);
        int vw = std::max(1, int(pass.viewportW * k + 0.5f)),
            vh = std::max(1, int(pass.viewportH * k + 0.5f));
        glViewport(vx, vy, vw, vh);
        glScissor(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(!depthOnly, !depthOnly, !depthOnly, !depthOnly);
        switch (pass.clear) {
            case CameraClearFlags::Skybox:
            case CameraClearFlags::SolidColor:
                glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Depth:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Nothing:
                break;
        }
        const Mat4 viewProjection = pass.projection * pass.view;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        if (!depthOnly) markOverdrawn(pass);
        // Closed meshes hide their back faces; planes and quads are seen from both sides.
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        // A software rasteriser starts on the work of a frame only when it is flushed: handing it
        // over in pieces lets its threads draw while the rest of the pass is still being sent.
        for (std::size_t i = 0; i < pass.opaque.size(); ++i) {
            drawItem(pass, pass.opaque[i], viewProjection, depthOnly);
            if ((i + 1) % kDrawsPerFlush == 0) glFlush();
        }
        glFlush();
        // The sky goes behind everything drawn so far, so it only shades the pixels left uncovered.
        if (pass.clear == CameraClearFlags::Skybox && !depthOnly) drawSky(pass);
        forgetBindings();
        if (!depthOnly) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            for (auto& item : pass.transparent) drawItem(pass, item, viewProjection, false);
            drawEffects(pass, viewProjection);
            forgetBindings();
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        glDisable(GL_CULL_FACE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        if (!pass.target) motionBlur(pass);
        glFlush();
        glDisable(GL_SCISSOR_TEST);
    }

    void drawUi(const UiDrawList& list) override {
        resolve();
        if (list.quads.empty()) return;
        stats_.uiQuads += long(list.quads.size());
        Surface t = finalSurface();
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glViewport(0, 0, t.width, t.height);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        current_ = nullptr;
        const Mat4 screen = orthoMatrix(0, float(t.width), 0, float(t.height), -1, 1);
        std::vector<SpriteVertex>& batch = spriteVertices_;
        batch.clear();
        int mode = -1, shape = 0;
        float fill = 2, start = 0;
        bool clockwise = true;
        const void* source = nullptr;  // the atlas or picture the batch samples
        auto flush = [&] {
            if (batch.empty()) return;
            Program& p = useSprite(mode, shape, fill <= 1.0f, screen);
            if (fill <= 1.0f) {
                p.set("uFill", fill);
                p.set("uFillStart", start);
                p.set("uFillClockwise", clockwise ? 1.0f : 0.0f);
            }
            drawSprites(batch);
            batch.clear();
        };
        for (auto& q : list.quads) {
            // Invisible quads (touch areas) would only shade pixels the shader then throws away.
            if ((q.radial && q.radialFill <= 0) || q.color.a <= 0.002f) continue;
            GlTarget* picture = q.picture ? live(q.picture->gpu.get()) : nullptr;
            if (q.picture && (!picture || !picture->color)) continue;
            int m = picture ? 3 : q.textured ? 2 : 0;
            const void* src = picture      ? static_cast<const void*>(picture)
                              : q.textured ? static_cast<const void*>(q.font ? q.font : &FontAtlas::shared())
                                           : source;
            float f = q.radial ? std::clamp(q.radialFill, 0.0f, 1.0f) : 2.0f;
            if (m != mode || f != fill || q.shape != shape || src != source ||
                (q.radial && (q.radialStart != start || q.radialClockwise != clockwise))) {
                flush();
                mode = m, fill = f, start = q.radialStart, clockwise = q.radialClockwise, shape = q.shape;
                if (src != source) {
                    source = src;
                    glActiveTexture(GL_TEXTURE0);
                    if (picture)
                        glBindTexture(GL_TEXTURE_2D, picture->color);
                    else
                        bindAtlas(*static_cast<const FontAtlas*>(src));
                }
            }
            Vec3 a(q.min.x, q.min.y, 0), b(q.max.x, q.min.y, 0), c(q.max.x, q.max.y, 0),
                d(q.min.x, q.max.y, 0);
            // Font atlas rows run top down; UI quads and rendered pictures are bottom up.
            float v0 = picture ? q.uvMin.y : q.uvMax.y, v1 = picture ? q.uvMax.y : q.uvMin.y;
            SpriteVertex va{a, q.color, {q.uvMin.x, v0}, {-1, -1}}, vb{b, q.color, {q.uvMax.x, v0}, {1, -1}},
                vc{c, q.color, {q.uvMax.x, v1}, {1, 1}}, vd{d, q.color, {q.uvMin.x, v1}, {-1, 1}};
            batch.insert(batch.end(), {va, vb, vc, va, vc, vd});
        }
        flush();
        glDisable(GL_BLEND);
    }

    void endFrame() override {
        resolve();
        if (!composed_) {
            Surface t = finalSurface();
            glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        window_->swap();
        framesShown_ = true;
    }

    bool screenshot(const std::string& path, const UiDrawList& ui, std::string* error) override {
        if (!frame_ || !framesShown_) {
            if (error) *error = "no frame drawn yet for " + path;
            return false;
        }
        // A frame composed on the window is gone once shown: it is composed again, the same way
        // from the same view and UI, on a picture of the window's size that is then read.
        if (composed_) {
            capture_ = std::make_unique<RenderTexture>(windowWidth_, windowHeight_, 0);
            targetOf(*capture_, alive_);
            const long quads = stats_.uiQuads;
            resolved_ = false;
            drawUi(ui);
            stats_.uiQuads = quads;
        }
        Surface t = finalSurface();
        std::vector<std::uint8_t> pixels(std::size_t(t.width) * t.height * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        capture_.reset();
        for (std::size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 255;  // the screen has no see-through parts
        return writePngBottomUp(path, t.width, t.height, pixels, error);
    }

private:
    GlMesh& meshOf(const Mesh& m) {
        if (auto* g = dynamic_cast<GlMesh*>(m.gpu.get()); g && g->alive == alive_) return *g;
        auto g = std::make_unique<GlMesh>();
        g->alive = alive_;
        glGenVertexArrays(1, &g->vao);
        glGenBuffers(1, &g->vbo);
        glGenBuffers(1, &g->ebo);
        glBindVertexArray(g->vao);
        glBindBuffer(GL_ARRAY_BUFFER, g->vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(unsigned)),
                     m.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, occlusion)));
        if (!m.part.empty()) {
            glGenBuffers(1, &g->parts);
            glBindBuffer(GL_ARRAY_BUFFER, g->parts);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.part.size() * sizeof(float)), m.part.data(),
                         GL_STATIC_DRAW);
            glEnableVertexAttribArray(4);
            glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(float), nullptr);
        }
        glBindVertexArray(0);
        g->count = GLsizei(m.indices.size());
        boundVao_ = 0;
        auto& ref = *g;
        m.gpu = std::move(g);
        return ref;
    }

    // The lit shader built for its shadow filter (none, 4 or 9 taps, as the shader has them),
    // whether the part has a colour map and a normal map, whether a sun or moon lights the scene,
    // how many local lights reach the part (a loop of a known length reads each light's values
    // directly, where one of a uniform length has every pixel look them up), and whether it draws
    // a batch of parts. Compiled the first time a draw needs it; null (and `error` says why) if it
    // does not build.
    Program* litProgram(int shadowTaps, bool texture, bool normalMap, bool sun, int lights,
                        bool batch = false, std::string* error = nullptr) {
        const int taps = shadowTaps <= 0 ? 0 : shadowTaps < 4 ? 1 : shadowTaps < 9 ? 4 : 9;
        lights = std::clamp(lights, 0, int(kLightsPerDraw));
        const int key = ((((taps * 2 + texture) * 2 + normalMap) * 2 + sun) * 8 + lights) * 2 + batch;
        Program* p = variant(lit_, key, batch ? glsl::kPartsVertex : glsl::kMeshVertex,
                             glsl::kStandardFragment, "Standard",
                             {{"uShadowTaps", taps},
                              {"uHasTexture", texture},
                              {"uHasNormalMap", normalMap},
                              {"uHasSun", sun},
                              {"uLightCount", lights}},
                             error, batch ? GS_PARTS_GLSL : "");
        if (p) p->lit = true;
        return p;
    }

    // The sprite shader built for one mode and shape, compiled the first time a quad needs it. The UI
    // draws flat panels, text, pictures and a few dozen line-art icons: each pixel of one works
    // through its own shape alone. The shader with every switch a uniform stands in for a variant
    // that would not build.
    Program& spriteProgram(int mode, int shape, bool radial, std::string* error = nullptr) {
        Program* p =
            variant(sprites_, spriteKey(mode, shape, radial), glsl::kSpriteVertex, glsl::kSpriteFragment,
                    "Sprite", {{"uMode", mode}, {"uShape", shape}, {"uRadial", radial ? 1 : 0}}, error);
        return p ? *p : sprite_;
    }

    // The sky built for night or day, with or without clouds and a sun or moon: a day sky does not
    // work out stars and a moon for each pixel, nor a night sky a sun's glow.
    Program& skyProgram(bool night, bool clouds, bool sun) {
        Program* p = variant(
            skies_, (night ? 4 : 0) + (clouds ? 2 : 0) + (sun ? 1 : 0), glsl::kSkyVertex, glsl::kSkyFragment,
            "Sky", {{"uNight", night ? 1 : 0}, {"uHasClouds", clouds ? 1 : 0}, {"uHasSun", sun ? 1 : 0}});
        return p ? *p : sky_;
    }

    // A shader's variant with some of its switches made constants (withConstants), from `cache` or
    // compiled now. Null, and `error` says why, if it does not build; it is not tried again.
    // `defines` go at the head of the fragment shader, after its version.
    Program* variant(std::map<int, Program>& cache, int key, const char* vertex, const char* fragment,
                     const char* name, std::initializer_list<std::pair<const char*, int>> constants,
                     std::string* error = nullptr, const char* defines = "") {
        if (auto it = cache.find(key); it != cache.end()) return it->second.id ? &it->second : nullptr;
        Program& p = cache[key];
        std::string fs = withConstants(fragment, constants);
        fs.insert(std::strlen(GS_GLSL_VERSION), defines);
        std::string why;
        if (!link(p, vertex, fs.c_str(), &why)) {
            if (error) *error = std::string("shader ") + name + ": " + why;
            glDeleteProgram(p.id);
            p.id = 0;
            return nullptr;
        }
        return &p;
    }

    // Switches to a sprite program for drawing through `viewProjection`.
    Program& useSprite(int mode, int shape, bool radial, const Mat4& viewProjection) {
        Program& p = spriteProgram(mode, shape, radial);
        if (current_ != &p) {
            glUseProgram(p.id);
            current_ = &p;
        }
        p.set("uViewProjection", viewProjection);
        p.set("uAtlas", 0);
        if (&p == &sprite_) {
            p.set("uMode", mode);
            p.set("uShape", shape);
            p.set("uRadial", radial ? 1 : 0);
        }
        return p;
    }

    // The program of a draw, and for the lit shader the maps it samples (0: none).
    Program& programFor(const CameraPass& pass, const DrawItem& item, bool depthOnly, GLuint& image,
                        GLuint& normal) {
        image = normal = 0;
        const std::string& shader = item.shader;
        if (depthOnly || shader == "DepthOnly") return depth_;
        if (shader == "Rain") return rain_;
        if (shader != "Standard") return unlit_;  // "Unlit", "Particle", "Additive", "UI" and unknown names
        const Material& m = *item.material;
        if (const Texture* t = m.getImage("_MainTexture")) image = imageOf(*t, true);
        if (const Texture* t = image && normalMaps_ ? m.getImage("_NormalMap") : nullptr)
            normal = imageOf(*t, false);
        int taps = shadowsOn_ ? pass.quality.shadowTaps : 0;
        // A variant that would not build falls back to the plain colour.
        Program* p = litProgram(taps, image != 0, normal != 0, pass.hasSun, std::popcount(item.lights),
                                item.poseCount > 0);
        return p ? *p : unlit_;
    }

    void setCommon(Program& p, const CameraPass& pass, const Mat4& viewProjection) {
        p.set("uViewProjection", viewProjection);
        p.set("uCameraPosition", pass.position);
        p.set("uFog", pass.settings.fog ? 1 : 0);
        Color fc = pass.settings.fogColor;
        bool lit = p.lit;
        p.set("uFogColor", lit ? toLinear(fc) : Vec3(fc.r, fc.g, fc.b));
        p.set("uFogDensity", pass.settings.fogDensity);
        if (&p == &depth_) p.set("uShadowMatrix", Mat4(1.0f));
        if (!lit) return;
        p.set("uAmbient", toLinear(pass.settings.ambientLight));
        p.set("uSunDirection", normalized(pass.sun.direction));
        p.set("uSunColor", toLinear(pass.sun.color) * pass.sun.intensity);
        // Into the map's 0..1 cube from its clip space.
        Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
        p.set("uShadowMatrix", bias * pass.shadowViewProjection);
        p.set("uShadowTexel", shadowsOn_ ? 1.0f / float(shadowSize_) : 0.0f);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, shadowsOn_ ? shadowMap_->depth : dummyShadow());
        glActiveTexture(GL_TEXTURE0);
        p.set("uShadowMap", 2);
        p.set("uMainTex", 0);
        p.set("uNormalMap", 1);
        p.set("uOcclusion", pass.quality.ambientOcclusion ? 1.0f : 0.0f);
        p.lights = -1;
    }

    // The lights of one draw, uploaded when they differ from the last draw's.
    void setLights(Program& p, const CameraPass& pass, std::uint8_t bits) {
        if (p.lights == bits) return;
        p.lights = bits;
        Vec4 pos[kLightsPerDraw]{}, col[kLightsPerDraw]{}, spot[kLightsPerDraw]{};
        int n = 0;
        for (std::size_t j = 0; j < pass.lights.size() && n < int(kLightsPerDraw); ++j) {
            if (!(bits >> j & 1u)) continue;
            auto& l = pass.lights[j];
            pos[n] = Vec4(l.position, std::max(l.range, 1e-3f));
            col[n] = Vec4(toLinear(l.color), 1) * l.intensity;
            spot[n] = Vec4(normalized(l.direction),
                           l.type == LightType::Spot ? std::cos(glm::radians(l.spotAngle * 0.5f)) : -2.0f);
            ++n;
        }
        glUniform4fv(p.loc("uLightPosition"), GLsizei(kLightsPerDraw), &pos[0][0]);
        glUniform4fv(p.loc("uLightColor"), GLsizei(kLightsPerDraw), &col[0][0]);
        glUniform4fv(p.loc("uLightSpot"), GLsizei(kLightsPerDraw), &spot[0][0]);
    }

    static_assert(kPartsPerBatch == 24, "GS_PARTS_GLSL sizes the shaders' arrays for a batch");

    // A batch's part matrices, their normals' and their colours (the material's paint `paint`
    // times each part's tint, linear).
    void setPoses(Program& p, const CameraPass& pass, const DrawItem& item, Color paint) {
        const std::size_t n = std::min<std::size_t>(item.poseCount, kPartsPerBatch);
        Mat4 models[kPartsPerBatch];
        glm::mat3 normals[kPartsPerBatch];
        Vec4 colors[kPartsPerBatch];
        for (std::size_t i = 0; i < n; ++i) {
            const PartPose& pose = pass.poses[item.firstPose + i];
            models[i] = pose.model;
            normals[i] = glm::transpose(glm::inverse(glm::mat3(pose.model)));
            const Color t = pose.tint;
            colors[i] = Vec4(toLinear(paint.r * t.r), toLinear(paint.g * t.g), toLinear(paint.b * t.b),
                             paint.a * t.a);
        }
        glUniformMatrix4fv(p.loc("uParts"), GLsizei(n), GL_FALSE, &models[0][0][0]);
        glUniformMatrix3fv(p.loc("uPartNormals"), GLsizei(n), GL_FALSE, &normals[0][0][0]);
        glUniform4fv(p.loc("uPartColors"), GLsizei(n), &colors[0][0]);
    }

    void drawItem(const CameraPass& pass, const DrawItem& item, const Mat4& viewProjection, bool depthOnly) {
        if (!item.mesh || !item.material) return;
        GLuint colourMap = 0, normalMap = 0;
        Program& p = programFor(pass, item, depthOnly, colourMap, normalMap);
        // Only the lit shader moves a batch's parts: the renderer gathers batches for views that
        // draw colour, and a lit variant that did not build leaves its batches out.
        if (item.poseCount && !p.lit) return;
        ++stats_.draws;
        if (current_ != &p) {
            glUseProgram(p.id);
            current_ = &p;
        }
        // A program keeps its values: a pass sets them once however often it comes back to it.
        if (p.pass != passSerial_) {
            setCommon(p, pass, viewProjection);
            p.pass = passSerial_;
        }
        const Material& m = *item.material;
        Color c = m.paintColor();
        const Mat4* model = &item.model;
        if (item.poseCount) {
            // A batch's parts share the material; each brings its place and its own colour.
            setPoses(p, pass, item, c);
            model = &pass.poses[item.firstPose].model;
            c = {1, 1, 1, 1};
        } else {
            c = {c.r * item.tint.r, c.g * item.tint.g, c.b * item.tint.b, c.a * item.tint.a};
            p.set("uModel", item.model);
            glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix3fv(p.loc("uNormalMatrix"), 1, GL_FALSE, &normal[0][0]);
        }
        p.set("uColor", c);
        if (&p == &rain_) {
            p.set("rainViewMatrix", m.getMatrix("rainViewMatrix"));
            p.set("rainProjectionMatrix", m.getMatrix("rainProjectionMatrix"));
            p.set("uTime", elapsed());
            RenderTextureRef depth = m.getTexture("rainDepthTexture");
            GlTarget* t = depth ? live(depth->gpu.get()) : nullptr;
            p.set("uHasRainDepth", t && t->depth ? 1 : 0);
            bindTexture(t ? t->depth : 0);
            p.set("rainDepthTexture", 0);
        } else if (p.lit) {
            setLights(p, pass, item.lights);
            p.set("uColor", Color{toLinear(c.r), toLinear(c.g), toLinear(c.b), c.a});
            p.set("uTiling", m.hasProperty("_Tiling") ? m.getFloat("_Tiling") : 0.5f);
            p.set("uSpecular", m.hasProperty("_Specular") ? m.getFloat("_Specular") : 0.15f);
            bindTexture(colourMap);
            if (normalMap && boundNormal_ != normalMap) {
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, boundNormal_ = normalMap);
                glActiveTexture(GL_TEXTURE0);
            }
        } else if (&p != &depth_) {
            RenderTextureRef tex = m.getTexture("_MainTexture");
            GlTarget* t = tex ? live(tex->gpu.get()) : nullptr;
            GLuint id = t ? (t->color ? t->color : t->depth) : 0;
            // An effect painted from a file (the muzzle flash) keeps its colours as drawn.
            if (!t)
                if (const Texture* image = m.getImage("_MainTexture")) id = imageOf(*image, false, false);
            p.set("uHasTexture", id ? 1 : 0);
            if (&p == &unlit_) p.set("uDepthTexture", t && !t->color ? 1 : 0);
            bindTexture(id);
            p.set("uMainTex", 0);
        }
        GlMesh& g = meshOf(*item.mesh);
        if (item.mesh->twoSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            // A mirrored model (negative scale) turns its triangles inside out.
            // (A batch's parts are all mirrored or none: see BatchedDraw.)
            glCullFace(glm::determinant(glm::mat3(*model)) < 0 ? GL_FRONT : GL_BACK);
        }
        bool additive = m.shader == "Additive" && !depthOnly;
        if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        // Meshes stay bound between draws: the next part often shares the mesh.
        if (boundVao_ != g.vao) glBindVertexArray(boundVao_ = g.vao);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    // The pixels that later views paint over with opaque lit parts (the gun and the hands over the
    // world) are given the nearest depth there is before this view draws, so that nothing of this
    // view, the sky included, is shaded under them. The later view clears the depth and draws them
    // through the same matrices, so it covers exactly these pixels.
    void markOverdrawn(const CameraPass& pass) {
        if (pass.overdrawnBy.empty()) return;
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        setDepthRange(0, 0);
        glDisable(GL_CULL_FACE);
        glUseProgram(depth_.id);
        current_ = nullptr;
        depth_.pass = 0;  // set again by the next pass that draws with it
        for (const CameraPass* later : pass.overdrawnBy) {
            depth_.set("uViewProjection", later->projection * later->view);
            for (const DrawItem& item : later->opaque) {
                // (The hands and gun are no batch: one would only leave its pixels unmarked.)
                if (!item.mesh || !item.material || item.shader != "Standard" || item.poseCount) continue;
                depth_.set("uModel", item.model);
                GlMesh& g = meshOf(*item.mesh);
                if (boundVao_ != g.vao) glBindVertexArray(boundVao_ = g.vao);
                glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
            }
        }
        setDepthRange(0, 1);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    static void setDepthRange(float nearest, float farthest) {
#ifdef __EMSCRIPTEN__
        glDepthRangef(nearest, farthest);
#else
        glDepthRange(nearest, farthest);
#endif
    }

    void drawSky(const CameraPass& pass) {
        current_ = nullptr;
        glDisable(GL_CULL_FACE);
        const Material* m = pass.sky;
        const bool night = m && m->getFloat("_Stars") > 0;
        GLuint clouds = clouds_ ? imageOf(*clouds_, false, false) : 0;
        Program& sky = skyProgram(night, clouds != 0, pass.hasSun);
        glUseProgram(sky.id);
        Mat4 rotationOnly = pass.view;
        rotationOnly[3] = Vec4(0, 0, 0, 1);
        sky.set("uInverseViewProjection", glm::inverse(pass.projection * rotationOnly));
        auto colorOr = [&](const char* n, Color fallback) {
            return m && m->hasProperty(n) ? m->getColor(n) : fallback;
        };
        Color tint = colorOr("_SkyTint", {0.42f, 0.6f, 0.88f, 1});
        Color ground = colorOr("_GroundColor", {0.35f, 0.33f, 0.3f, 1});
        sky.set("uSkyTint", toLinear(tint));
        sky.set("uGroundColor", toLinear(ground));
        // The horizon is the scene's haze, so far walls fade into the sky behind them.
        Vec3 horizon = glm::mix(toLinear(tint), Vec3(1.0f), 0.35f) * 0.75f;
        if (pass.settings.fog) horizon = toLinear(pass.settings.fogColor);
        sky.set("uHorizon", horizon);
        sky.set("uTime", elapsed());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, clouds);
        boundTexture_ = ~0u;
        sky.set("uClouds", 0);
        sky.set("uExposure", m && m->hasProperty("_Exposure") ? m->getFloat("_Exposure") : 1.0f);
        sky.set("uRotation", m ? m->getFloat("_Rotation") : 0.0f);
        sky.set("uStars", m ? m->getFloat("_Stars") : 0.0f);
        sky.set("uSunDirection", pass.sun.direction);
        if (&sky == &sky_) {  // a variant has its switches built in
            sky.set("uNight", night ? 1 : 0);
            sky.set("uHasClouds", clouds ? 1 : 0);
            sky.set("uHasSun", pass.hasSun ? 1 : 0);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
    }

    void drawEffects(const CameraPass& pass, const Mat4& viewProjection) {
        if (pass.lines.empty() && pass.particles.empty()) return;
        current_ = nullptr;
        glDisable(GL_CULL_FACE);  // ribbons and sprites face whichever way they were built
        Mat4 camToWorld = glm::inverse(pass.view);
        Vec3 right = Vec3(camToWorld[0]), up = Vec3(camToWorld[1]);
        std::vector<SpriteVertex>& v = spriteVertices_;
        v.clear();
        useSprite(0, 0, false, viewProjection);
        for (auto& line : pass.lines) {
            ++stats_.lines;
            const Vec3* points = pass.linePoints.data() + line.first;
            for (std::size_t i = 0; i + 1 < line.count; ++i) {
                Vec3 a = points[i], b = points[i + 1];
                Vec3 side = glm::cross(b - a, pass.position - a);
                side = length(side) > 1e-6f ? normalized(side) * (line.width * 0.5f)
                                            : right * (line.width * 0.5f);
                SpriteVertex va{a - side, line.color, {}, {}}, vb{a + side, line.color, {}, {}},
                    vc{b + side, line.color, {}, {}}, vd{b - side, line.color, {}, {}};
                v.insert(v.end(), {va, vb, vc, va, vc, vd});
            }
        }
        drawSprites(v);
        v.clear();
        useSprite(1, 0, false, viewProjection);
        // Rain keeps thousands of drops around the player: only those in view, and not yet faded
        // out of sight, are built.
        const Frustum frustum(viewProjection);
        for (auto& ps : pass.particles) {
            if (!ps.particles) continue;
            if (ps.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            for (auto& p : *ps.particles) {
                ++stats_.particles;
                Color c{p.color.r * ps.tint.r, p.color.g * ps.tint.g, p.color.b * ps.tint.b,
                        p.color.a * ps.tint.a};
                if (ps.fadeOut) c.a *= std::max(0.0f, 1 - p.age / p.lifetime);
                if (c.a <= 0.001f || !frustum.visible(p.position, p.size * 0.71f)) continue;
                Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
                if (ps.stretch > 0) {
                    // A streak along the flight, as the eye sees a spark's path in one frame.
                    Vec3 toEye = normalized(pass.position - p.position);
                    Vec3 along = p.velocity - toEye * glm::dot(p.velocity, toEye);
                    float len = length(along);
                    if (len > 1e-4f) {
                        Vec3 a = along / len;
                        r = a * (0.5f * p.size + 0.5f * len * ps.stretch);
                        u = normalized(glm::cross(a, toEye)) * (p.size * 0.5f);
                    }
                }
                SpriteVertex a{p.position - r - u, c, {}, {-1, -1}}, b{p.position + r - u, c, {}, {1, -1}},
                    cc{p.position + r + u, c, {}, {1, 1}}, d{p.position - r + u, c, {}, {-1, 1}};
                v.insert(v.end(), {a, b, cc, a, cc, d});
            }
            drawSprites(v);
            v.clear();
            if (ps.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
    }

    // Each upload of sprites in a frame goes to a buffer of its own: rewriting one that a draw
    // of this frame still reads would make the driver wait for that draw to be rasterised.
    void drawSprites(const std::vector<SpriteVertex>& v) {
        if (v.empty()) return;
        if (nextSpriteBuffer_ == spriteBuffers_.size()) spriteBuffers_.push_back(makeSpriteBuffer());
        const SpriteBuffer& b = spriteBuffers_[nextSpriteBuffer_++];
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(SpriteVertex)), v.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size()));
        glBindVertexArray(0);
    }

    struct SpriteBuffer {
        GLuint vao = 0, vbo = 0;
    };
    static SpriteBuffer makeSpriteBuffer() {
        SpriteBuffer b;
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        auto attrib = [](GLuint i, int n, std::size_t offset) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, n, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                                  reinterpret_cast<void*>(offset));
        };
        attrib(0, 3, offsetof(SpriteVertex, position));
        attrib(1, 4, offsetof(SpriteVertex, color));
        attrib(2, 2, offsetof(SpriteVertex, uv));
        attrib(3, 2, offsetof(SpriteVertex, local));
        glBindVertexArray(0);
        return b;
    }

    // Blends the previous frames over this one, then keeps the result for the next frame.
    void motionBlur(const CameraPass& pass) {
        auto* t = static_cast<GlTarget*>(frame_->gpu.get());
        if (pass.motionBlur <= 0) {
            historyValid_ = false;
            return;
        }
        if (!history_ || historyW_ != t->width || historyH_ != t->height) {
            glDeleteTextures(1, &history_);
            glGenTextures(1, &history_);
            glBindTexture(GL_TEXTURE_2D, history_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            historyW_ = t->width, historyH_ = t->height;
            historyValid_ = false;
        }
        if (historyValid_) {
            current_ = nullptr;
            glUseProgram(copy_.id);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, history_);
            copy_.set("uSource", 0);
            copy_.set("uAlpha", pass.motionBlur);
            glDisable(GL_DEPTH_TEST);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glBindVertexArray(emptyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glDisable(GL_BLEND);
        }
        glBindTexture(GL_TEXTURE_2D, history_);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t->fbo);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, t->width, t->height);
        historyValid_ = true;
    }

    // The sun's view of the casters into a depth map that the lit shader compares against.
    // The sun's map: the still geometry's depth, drawn into `stillShadow_` only when its key
    // changes (the map moved, or a still caster went or came) and copied in every frame, then what
    // may move drawn over it.
    void renderShadowMap(const CameraPass& pass) {
        int size = std::max(256, pass.quality.shadowMapSize);
        if (!shadowMap_ || shadowSize_ != size) {
            shadowTarget_ = std::make_unique<RenderTexture>(size, size, 16, RenderTextureFormat::Depth);
            shadowMap_ = targetOf(*shadowTarget_, alive_);
            shadowSize_ = size;
            glBindTexture(GL_TEXTURE_2D, shadowMap_->depth);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glBindTexture(GL_TEXTURE_2D, 0);
            stillShadowTarget_ = std::make_unique<RenderTexture>(size, size, 16, RenderTextureFormat::Depth);
            stillShadow_ = targetOf(*stillShadowTarget_, alive_);
            stillKey_.reset();
        }
        glViewport(0, 0, size, size);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(depth_.id);
        current_ = nullptr;
        depth_.pass = 0;  // its view is the sun's now: the pass sets its own again
        depth_.set("uViewProjection", pass.shadowViewProjection);
        depth_.set("uShadowMatrix", Mat4(1.0f));
        // Only the frame's first map is kept: a second view with a map of its own (elsewhere)
        // draws all of its casters, and leaves the first view's kept depth as it was.
        if (stillShadowPass_ == stats_.frames) {
            glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_->fbo);
            glClear(GL_DEPTH_BUFFER_BIT);
            drawCasters(pass.stillCasters);
        } else {
            stillShadowPass_ = stats_.frames;
            if (stillKey_ != pass.stillKey) {
                glBindFramebuffer(GL_FRAMEBUFFER, stillShadow_->fbo);
                glClear(GL_DEPTH_BUFFER_BIT);
                drawCasters(pass.stillCasters);
                stillKey_ = pass.stillKey;
                ++stats_.stillShadowDraws;
            }
            glBindFramebuffer(GL_READ_FRAMEBUFFER, stillShadow_->fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowMap_->fbo);
            glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_->fbo);
        }
        drawCasters(pass.shadowCasters);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glFlush();
    }

    // Depth alone, through the depth program already in use, pushed back off the surfaces. A map's
    // casters are hundreds of small parts (a zombie is fourteen) with a few dozen corners each, so
    // they go as one draw: their corners are taken into the world here and sent in one buffer.
    // Each draw costs the sending thread more than its corners do, and a browser checks every call.
    void drawCasters(const std::vector<DrawItem>& casters) {
        std::vector<Vec3>& corners = casterCorners_;
        std::vector<unsigned>& indices = casterIndices_;
        corners.clear(), indices.clear();
        for (const DrawItem& item : casters) {
            if (!item.mesh) continue;
            ++stats_.casters;
            const auto first = unsigned(corners.size());
            for (const Vertex& v : item.mesh->vertices)
                corners.push_back(Vec3(item.model * Vec4(v.position, 1)));
            for (unsigned i : item.mesh->indices) indices.push_back(first + i);
        }
        if (indices.empty()) return;
        if (nextCasterBuffer_ == casterBuffers_.size()) casterBuffers_.push_back(makeCasterBuffer());
        const CasterBuffer& b = casterBuffers_[nextCasterBuffer_++];
        depth_.set("uModel", Mat4(1.0f));
        glBindVertexArray(boundVao_ = b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(corners.size() * sizeof(Vec3)), corners.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(unsigned)), indices.data(),
                     GL_STREAM_DRAW);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Positions alone; the depth program's other inputs keep their defaults.
    struct CasterBuffer {
        GLuint vao = 0, vbo = 0, ebo = 0;
    };
    static CasterBuffer makeCasterBuffer() {
        CasterBuffer b;
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ebo);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ebo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
        return b;
    }

    // A 1x1 map that shadows nothing, for the lit shader's shadow sampler when there is no map.
    GLuint dummyShadow() {
        if (!dummyShadow_) {
            glGenTextures(1, &dummyShadow_);
            glBindTexture(GL_TEXTURE_2D, dummyShadow_);
            float one = 1.0f;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, 1, 1, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                         &one);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        }
        return dummyShadow_;
    }

    // How an image is filtered on the current quality. Only surfaces are filtered across angles:
    // the sky's cloud layer is seen at grazing angles everywhere, where that filter costs most.
    // A surface reads one mip level, filtered within it, except a colour map on a quality that
    // blends two levels: that halves the texels a pixel reads, and the step between levels is
    // lost in the grain of the texture (a normal map's always is).
    int filteringOf(bool srgb, bool surface) const {
        const bool blend = !surface || (srgb && quality_.trilinear);
        const int angles = surface && maxAnisotropy_ > 1 ? std::max(1, quality_.anisotropy) : 1;
        return (blend ? 1 : 0) | angles << 1;
    }
    void applyFiltering(int filtering) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        filtering & 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
        if (maxAnisotropy_ > 1)
            glTexParameterf(GL_TEXTURE_2D, kMaxAnisotropy, std::min(maxAnisotropy_, float(filtering >> 1)));
    }

    // `srgb`: a colour map; `surface`: laid on geometry (not the sky's clouds or an effect).
    GLuint imageOf(const Texture& tex, bool srgb, bool surface = true) {
        const int filtering = filteringOf(srgb, surface);
        if (auto* g = dynamic_cast<GlImage*>(tex.gpu.get()); g && g->alive == alive_) {
            if (g->filtering != filtering) {
                glBindTexture(GL_TEXTURE_2D, g->id);
                applyFiltering(g->filtering = filtering);
                boundTexture_ = ~0u;
            }
            return g->id;
        }
        auto g = std::make_unique<GlImage>();
        g->alive = alive_;
        std::string why;
        std::vector<std::uint8_t> px = tex.decode(&why);
        glGenTextures(1, &g->id);
        glBindTexture(GL_TEXTURE_2D, g->id);
        if (px.empty()) {
            // Checked when its material loaded; a file that went bad since draws mid grey.
            std::uint8_t grey[4] = {128, 128, 255, 255};
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, grey);
        } else {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, tex.width, tex.height, 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        applyFiltering(g->filtering = filtering);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        GLuint id = g->id;
        tex.gpu = std::move(g);
        boundTexture_ = ~0u;
        return id;
    }

    // A framebuffer to draw on: a target's, or the window's own (0).
    struct Surface {
        GLuint fbo = 0;
        int width = 0, height = 0;
    };
    static Surface surfaceOf(const RenderTexture& rt) {
        auto* t = static_cast<GlTarget*>(rt.gpu.get());
        return {t->fbo, t->width, t->height};
    }

    // Where the frame is composed: the window, when the view has a pass of its own on the way
    // there (a screenshot's picture stands in for it); else the view's own target, copied to the
    // window at the end.
    Surface finalSurface() const {
        if (capture_) return surfaceOf(*capture_);
        if (composed_) return {0, windowWidth_, windowHeight_};
        return surfaceOf(*frame_);
    }

    // The finished 3D view onto the window (or a screenshot's picture): smoothed (FXAA) at the
    // view's own size, then scaled up to the window's. Smoothing before scaling works on the view's own
    // pixels and costs a pass over fewer of them.
    void resolve() {
        if (resolved_) return;
        resolved_ = true;
        const auto started = std::chrono::steady_clock::now();
        const Surface src = surfaceOf(*frame_);
        const Surface dst = finalSurface();
        glDisable(GL_SCISSOR_TEST);
        Surface view = src;
        const bool scaled = src.width != dst.width || src.height != dst.height;
        if (quality_.fxaa) {
            if (!smoothed_ || smoothed_->width != src.width || smoothed_->height != src.height) {
                smoothed_ = std::make_unique<RenderTexture>(src.width, src.height, 16);
                targetOf(*smoothed_, alive_);
            }
            view = surfaceOf(*smoothed_);
            glBindFramebuffer(GL_FRAMEBUFFER, view.fbo);
            glViewport(0, 0, view.width, view.height);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            current_ = nullptr;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, static_cast<GlTarget*>(frame_->gpu.get())->color);
            boundTexture_ = ~0u;
            glBindVertexArray(emptyVao_);
            boundVao_ = ~0u;
            // Every pixel copied, and marked in depth (1) where it is on an edge...
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_ALWAYS);
            glDepthMask(GL_TRUE);
            glUseProgram(fxaaMark_.id);
            fxaaMark_.set("uSource", 0);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            // ...then blurred along the edge where the mark is: the triangle lies at the far
            // plane (1), which the depth test lets through only onto a mark.
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            glUseProgram(fxaa_.id);
            fxaa_.set("uSource", 0);
            fxaa_.set("uTexel", Vec2(1.0f / float(src.width), 1.0f / float(src.height)));
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glDepthMask(GL_TRUE);
            glDisable(GL_DEPTH_TEST);
        }
        if (view.fbo != dst.fbo) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, view.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst.fbo);
            glBlitFramebuffer(0, 0, view.width, view.height, 0, 0, dst.width, dst.height, GL_COLOR_BUFFER_BIT,
                              scaled ? GL_LINEAR : GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, dst.fbo);
        glViewport(0, 0, dst.width, dst.height);
        stats_.finishMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    }

    // Each face's atlas goes to the GPU the first time a text of it is drawn.
    void bindAtlas(const FontAtlas& atlas) {
        GLuint& tex = atlasTextures_[&atlas];
        if (!tex && atlas.width() > 0) {
            glGenTextures(1, &tex);
            glBindTexture(GL_TEXTURE_2D, tex);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width(), atlas.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                         atlas.pixels().data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
        glBindTexture(GL_TEXTURE_2D, tex);
    }

    float elapsed() const {
        return std::chrono::duration<float>(std::chrono::steady_clock::now() - start_).count();
    }

    // What drawItem last bound (texture unit 0 and the vertex array); other draws forget it.
    void bindTexture(GLuint id) {
        if (boundTexture_ == id) return;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, boundTexture_ = id);
    }
    void forgetBindings() {
        boundVao_ = boundTexture_ = boundNormal_ = ~0u;
    }

    GlTarget* live(RenderTexture::GpuHandle* h) const {
        auto* t = dynamic_cast<GlTarget*>(h);
        return t && t->alive == alive_ ? t : nullptr;
    }

    std::unique_ptr<SdlWindow> window_;
    ContextLife alive_ = std::make_shared<bool>(true);
    std::unique_ptr<RenderTexture> frame_;
    Program unlit_, rain_, depth_, sky_, copy_, sprite_, fxaaMark_, fxaa_;
    std::map<int, Program> lit_;      // the lit shader's variants
    std::map<int, Program> sprites_;  // the sprite shader's variants by spriteKey
    std::map<int, Program> skies_;    // the sky's variants
    std::uint64_t passSerial_ = 0;
    Program* current_ = nullptr;
    GLuint boundVao_ = ~0u, boundTexture_ = ~0u, boundNormal_ = ~0u;
    std::unique_ptr<RenderTexture> stillShadowTarget_;  // the still geometry's depth in the sun's map
    GlTarget* stillShadow_ = nullptr;
    std::optional<std::uint64_t> stillKey_;  // what `stillShadow_` holds
    long stillShadowPass_ = -1;              // the frame whose first map used `stillShadow_`
    bool composed_ = false;  // the view is scaled or smoothed onto the window, and the UI drawn there
    int windowWidth_ = 0, windowHeight_ = 0;
    std::unique_ptr<RenderTexture> capture_;  // the window-sized picture a screenshot reads
    std::unique_ptr<RenderTexture>
        smoothed_;  // the view smoothed at its own size, with the edge marks in depth
    float viewScale_ = 1;
    bool resolved_ = true;
    std::unique_ptr<RenderTexture> shadowTarget_;
    GlTarget* shadowMap_ = nullptr;
    int shadowSize_ = 0;
    bool shadowsOn_ = false;
    bool normalMaps_ = true;
    GLuint dummyShadow_ = 0;
    float maxAnisotropy_ = 1;
    TextureRef clouds_;
    std::vector<SpriteVertex> spriteVertices_;  // the vertices of one batch, reused
    GLuint emptyVao_ = 0;
    std::vector<SpriteBuffer> spriteBuffers_;
    std::size_t nextSpriteBuffer_ = 0;  // the first not yet written this frame
    std::vector<Vec3> casterCorners_;   // a shadow map's casters in the world, reused
    std::vector<unsigned> casterIndices_;
    std::vector<CasterBuffer> casterBuffers_;
    std::size_t nextCasterBuffer_ = 0;  // the first not yet written this frame
    GLuint history_ = 0;
    std::map<const FontAtlas*, GLuint> atlasTextures_;
    int historyW_ = 0, historyH_ = 0;
    bool historyValid_ = false;
    bool framesShown_ = false;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace

std::unique_ptr<RenderBackend> openGlBackend(const RenderOptions& options, std::string* error) {
    auto window = SdlWindow::open(options, error);
    if (!window) return nullptr;
#ifndef __EMSCRIPTEN__
    if (epoxy_gl_version() < 33) {
        if (error) *error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version());
        return nullptr;
    }
#endif
    auto backend = std::make_unique<GlRenderBackend>(std::move(window));
    if (!backend->init(error)) return nullptr;
    return backend;
}

}  // namespace gs
