#include "platform/render/ui_painter.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/engine.h"
#include "platform/render/font_atlas.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace gs {

namespace {
Color mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void paintImage(const Image& img, ScreenRect r, Color c, UiDrawList& out) {
    UiQuad q;
    q.min = r.min, q.max = r.max, q.color = c;
    if (img.type == ImageType::Filled) {
        float f = img.fillAmount();
        if (f <= 0) return;
        Vec2 size = r.size();
        switch (img.fillMethod) {
            case FillMethod::Horizontal:
                if (img.fillOrigin == 1)
                    q.min.x = r.max.x - size.x * f;
                else
                    q.max.x = r.min.x + size.x * f;
                break;
            case FillMethod::Vertical:
                if (img.fillOrigin == 1)
                    q.min.y = r.max.y - size.y * f;
                else
                    q.max.y = r.min.y + size.y * f;
                break;
            default: {
                // Radial fills sweep around the centre from the origin side.
                static const float starts[4] = {0.5f, 0.25f, 0.0f, 0.75f};  // bottom, right, top, left
                static const float starts180[4] = {0.5f, 0.75f, 0.0f, 0.25f};
                int o = std::clamp(img.fillOrigin, 0, 3);
                float span = img.fillMethod == FillMethod::Radial90    ? 0.25f
                             : img.fillMethod == FillMethod::Radial180 ? 0.5f
                                                                       : 1.0f;
                q.radial = true;
                q.radialFill = f * span;
                q.radialStart = img.fillMethod == FillMethod::Radial180 ? starts180[o] : starts[o];
                q.radialClockwise = img.fillClockwise;
                break;
            }
        }
    }
    out.quads.push_back(q);
}

// Breaks one paragraph into lines that fit `width` at word boundaries; a word wider than the
// line stands on a line of its own.
void wrapLine(const FontAtlas& font, std::string_view para, float px, float width,
              std::vector<std::string_view>& lines) {
    if (width <= 0 || font.measure(para, px) <= width) {
        lines.push_back(para);
        return;
    }
    std::size_t lineStart = 0, lastBreak = std::string_view::npos;
    for (std::size_t i = 0; i <= para.size(); ++i) {
        if (i < para.size() && para[i] != ' ') continue;
        std::string_view candidate = para.substr(lineStart, i - lineStart);
        if (font.measure(candidate, px) > width && lastBreak != std::string_view::npos) {
            lines.push_back(para.substr(lineStart, lastBreak - lineStart));
            lineStart = lastBreak + 1;
        }
        lastBreak = i;
    }
    if (lineStart < para.size()) lines.push_back(para.substr(lineStart));
}

void paintText(const Text& t, ScreenRect r, float scale, Color c, UiDrawList& out) {
    const FontAtlas& font = FontAtlas::shared();
    if (!font.loaded() || t.text().empty()) return;
    float px = std::max(1.0f, t.fontSize * scale);
    std::vector<std::string_view> lines;
    std::string_view all = t.text();
    const float width = r.max.x - r.min.x;
    for (std::size_t start = 0;;) {
        std::size_t nl = all.find('\n', start);
        std::string_view para =
            all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        wrapLine(font, para, px, width, lines);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    float lineH = font.lineHeight(px), ascent = font.ascent(px);
    float block = lineH * lines.size();
    int a = static_cast<int>(t.alignment);
    int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top = row == 0 ? r.max.y : row == 1 ? r.center().y + block / 2 : r.min.y + block;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float w = font.measure(lines[i], px);
        float x = col == 0 ? r.min.x : col == 1 ? r.center().x - w / 2 : r.max.x - w;
        float baseline = top - i * lineH - ascent;
        font.layout(lines[i], {x, baseline}, px, c, out.quads);
        if (t.bold) font.layout(lines[i], {x + std::max(1.0f, px / 24), baseline}, px, c, out.quads);
    }
}
}  // namespace

void paintUi(const Engine& engine, UiDrawList& out) {
    auto& e = const_cast<Engine&>(engine);
    struct Root {
        Canvas* canvas;
        int order;
        std::size_t seq;
    };
    std::vector<Root> roots;
    std::unordered_map<const Graphic*, Color> tints;
    for (Scene* s : {&e.activeScene(), &e.persistentScene()}) {
        for (auto* c : s->findObjectsOfType<Canvas>())
            if (c->isActiveAndEnabled() && c->rootCanvas() == c && c->isScreenSpace())
                roots.push_back({c, c->sortOrder, roots.size()});
        for (auto* sel : s->findObjectsOfType<Selectable>())
            if (auto* g = sel->targetGraphic.get()) tints[g] = sel->currentColor();
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Root& a, const Root& b) { return a.order < b.order; });
    for (auto& root : roots) {
        float scale = root.canvas->scaleFactor();
        // Depth first: later siblings draw on top of earlier ones.
        std::vector<GameObject*> stack{&root.canvas->gameObject()};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy()) continue;
            if (auto* rect = o->get<UiRect>()) {
                for (auto* g : o->getAll<Graphic>()) {
                    if (!g->enabled()) continue;
                    Color c = g->color;
                    if (auto it = tints.find(g); it != tints.end()) c = mul(c, it->second);
                    ScreenRect r = rect->screenRect();
                    if (auto* img = dynamic_cast<Image*>(g))
                        paintImage(*img, r, c, out);
                    else if (auto* txt = dynamic_cast<Text*>(g))
                        paintText(*txt, r, scale, c, out);
                }
            }
            auto& kids = o->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
        }
    }
}

}  // namespace gs
