/*
 * Turns UI objects into a flat list of quads whose order is the drawing order. UiPainter::paint()
 * picks the root canvases and sorts them, collects the selectables' tints, then walks each canvas
 * with a stack of its own instead of recursion. Each graphic on the way gets its final colour and
 * goes to paintImage() or paintText(), which append to the caller's list; paint() does not clear
 * that list. A pressed control's shrink is applied to the finished quads and handed down to its
 * children. paintUi() gathers the inputs from the scenes for callers that have no lists.
 */
#include "platform/render/ui_painter.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/render/font_atlas.h"
#include "platform/render/sprite_pictures.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite_looks.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace gs {

namespace {
// A pressed control 100 pixels wide draws 94 wide, 3 pixels in from either side.
constexpr float kPressedScale = 0.94f;

Color mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Sprites the painter draws as shapes of their own: "round" a button face, "ring" a stick's
// well, "vignette" a screen darkened towards its edges, "arc" the band of a hurt indicator,
// "scope" a sniper's lens and reticle, "slot" a weapon slot's plate, and the control, gun and
// menu icons (white line art and silhouettes, tinted by the Image).
int spriteShape(std::string_view sprite) {
    // The position in this table is the shape number less 11: "icon_fire" is 11 and "icon_lock"
    // 31. A name put in the middle renumbers those behind it, and the menu icons begin at 40, so
    // eight more fit at the end.
    static constexpr std::string_view icons[] = {
        "icon_fire",  "icon_reload",        "icon_jump",        "icon_crouch",     "icon_grenade",
        "icon_zoom",  "icon_switch",        "icon_pause",       "icon_run",        "icon_mode",
        "gun_pistol", "gun_double_barrel",  "gun_sniper_bolt",  "gun_shotgun",     "gun_assault_rifle",
        "gun_smg",    "gun_sniper_semi",    "gun_machine_gun",  "gun_knife",       "gun_grenade",
        "icon_lock"};
    if (sprite.empty()) return 0;
    if (sprite == "round") return 1;
    if (sprite == "ring") return 2;
    if (sprite == "vignette") return 3;
    if (sprite == "arc") return 4;
    if (sprite == "scope") return 5;
    if (sprite == "slot") return 6;
    for (std::size_t i = 0; i < std::size(icons); ++i)
        if (sprite == icons[i]) return 11 + int(i);
    static constexpr std::string_view menuIcons[] = {"icon_play", "icon_settings", "icon_back", "icon_sound"};
    for (std::size_t i = 0; i < std::size(menuIcons); ++i)
        if (sprite == menuIcons[i]) return 40 + int(i);
    // An unknown name draws like an empty one, as a plain filled quad.
    return 0;
}

void paintImage(const Image& img, ScreenRect r, Color c, UiDrawList& out) {
    UiQuad q;
    q.min = r.min, q.max = r.max, q.color = c;
    // A sprite a camera photographed draws as its picture, tinted by the image, once taken.
    if (auto pic = spritePicture(img.sprite)) {
        if (pic->target->renderedFrames == 0) return;
        q.picture = pic->target;
        q.uvMin = pic->uvMin, q.uvMax = pic->uvMax;
        // Leaves before the fill is looked at, so an image with a picture shows whole whatever its
        // type.
        out.quads.push_back(q);
        return;
    }
    q.shape = spriteShape(img.sprite);
    if (img.type == ImageType::Filled) {
        float f = img.fillAmount();
        if (f <= 0) return;
        Vec2 size = r.size();
        switch (img.fillMethod) {
            case FillMethod::Horizontal:
                // Origin 1 keeps the right edge fixed, other values the left. A quarter fill of 0
                // to 200 covers 150 to 200 or 0 to 50.
                if (img.fillOrigin == 1)
                    q.min.x = r.max.x - size.x * f;
                else
                    q.max.x = r.min.x + size.x * f;
                break;
            case FillMethod::Vertical:
                // The y axis points up, so origin 1 hangs from the top edge and other values grow
                // from the bottom.
                if (img.fillOrigin == 1)
                    q.min.y = r.max.y - size.y * f;
                else
                    q.max.y = r.min.y + size.y * f;
                break;
            default: {
                // Radial fills sweep around the centre from the origin side.
                static const float starts[4] = {0.5f, 0.25f, 0.0f, 0.75f};  // bottom, right, top, left
                // Half turns number the sides bottom, left, top, right: origin 1 starts at the
                // left here, but at the right in the table above.
                static const float starts180[4] = {0.5f, 0.75f, 0.0f, 0.25f};
                int o = std::clamp(img.fillOrigin, 0, 3);
                float span = img.fillMethod == FillMethod::Radial90    ? 0.25f
                             : img.fillMethod == FillMethod::Radial180 ? 0.5f
                                                                       : 1.0f;
                q.radial = true;
                // The fill is a share of the method's span, while the quad wants a share of a
                // whole turn: a half-filled Radial180 gives 0.5 * 0.5 = 0.25.
                q.radialFill = f * span;
                q.radialStart = img.fillMethod == FillMethod::Radial180 ? starts180[o] : starts[o];
                // For full circles a fillStart of zero or more replaces the origin's start; a
                // negative one leaves it.
                if (img.fillMethod == FillMethod::Radial360 && img.fillStart >= 0) q.radialStart = img.fillStart;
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
    // Without a positive width there is nothing to wrap to, so the paragraph stays one line.
    if (width <= 0 || font.measure(para, px) <= width) {
        lines.push_back(para);
        return;
    }
    std::size_t lineStart = 0, lastBreak = std::string_view::npos;
    // Runs one past the last character so that the end of the text counts as a break and the last
    // word is measured too.
    for (std::size_t i = 0; i <= para.size(); ++i) {
        if (i < para.size() && para[i] != ' ') continue;
        std::string_view candidate = para.substr(lineStart, i - lineStart);
        // Too wide: cut at the break before this one. With room for five equal characters, "aa bb
        // cc" still fits at "aa bb"; at the end it does not, so "aa bb" is pushed and "cc" is left
        // for the line after the loop.
        if (font.measure(candidate, px) > width && lastBreak != std::string_view::npos) {
            lines.push_back(para.substr(lineStart, lastBreak - lineStart));
            lineStart = lastBreak + 1;
        }
        // Set even just after a cut, so the remembered break is not before the new line's start.
        lastBreak = i;
    }
    if (lineStart < para.size()) lines.push_back(para.substr(lineStart));
}

// `lines` is scratch space lent by the caller. Its views point into the text component's own
// string, so they hold only while that text is unchanged.
void paintText(const Text& t, ScreenRect r, float scale, Color c, UiDrawList& out,
               std::vector<std::string_view>& lines) {
    const FontAtlas& font = FontAtlas::forFont(t.font);
    if (!font.loaded() || t.text().empty()) return;
    float px = std::max(1.0f, t.fontSize * scale);
    lines.clear();
    std::string_view all = t.text();
    const float width = r.max.x - r.min.x;
    // Ends after the paragraph with no newline behind it, so a closing newline yields one more,
    // empty paragraph.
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
    // Alignment counts along rows of three: 5 gives column 2 and row 1, right and middle.
    int a = static_cast<int>(t.alignment);
    int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // Top edge of the first line, with y up. In a rect from 100 to 200, a block 40 high starts at
    // 200, 170 or 140. A block taller than the rect is not cut.
    float top = row == 0 ? r.max.y : row == 1 ? r.center().y + block / 2 : r.min.y + block;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float w = font.measure(lines[i], px);
        float x = col == 0 ? r.min.x : col == 1 ? r.center().x - w / 2 : r.max.x - w;
        float baseline = top - i * lineH - ascent;
        std::size_t first = out.quads.size();
        font.layout(lines[i], {x, baseline}, px, c, out.quads);
        // Bold is the same line laid a second time, shifted right by a 24th of the size but at
        // least a pixel: 2 pixels at size 48.
        if (t.bold) font.layout(lines[i], {x + std::max(1.0f, px / 24), baseline}, px, c, out.quads);
        // Covers the quads of both passes, since `first` was taken before either.
        for (std::size_t k = first; k < out.quads.size(); ++k) out.quads[k].font = &font;
    }
}

}  // namespace

void UiPainter::paint(const std::vector<Canvas*>& canvases, const std::vector<Selectable*>& selectables,
                      UiDrawList& out) {
    // Keeps root canvases only: a nested canvas is reached through its root's hierarchy, and
    // listing it here too would draw it twice.
    roots_.clear();
    for (Canvas* c : canvases)
        if (c->isActiveAndEnabled() && c->rootCanvas() == c && c->isScreenSpace())
            roots_.push_back({c, c->sortOrder});
    // When two selectables target one graphic, the last found wins.
    tints_.clear();
    for (Selectable* sel : selectables)
        if (auto* g = sel->targetGraphic.get()) tints_.push_back({g, tints_.size(), sel->currentColor()});
    // std::sort does not keep equal elements in order, so `seq` settles ties. std::less orders
    // unrelated pointers, which a bare < does not promise; the search below must use the same
    // order.
    std::sort(tints_.begin(), tints_.end(), [](const Tint& a, const Tint& b) {
        return a.graphic != b.graphic ? std::less<>()(a.graphic, b.graphic) : a.seq < b.seq;
    });
    // Canvases come in scene order; insertion sort keeps equal orders in it without a buffer.
    for (std::size_t i = 1; i < roots_.size(); ++i)
        for (std::size_t j = i; j > 0 && roots_[j].order < roots_[j - 1].order; --j)
            std::swap(roots_[j], roots_[j - 1]);
    for (auto& root : roots_) {
        // Only text needs this, to scale its font size; the rects are asked for in screen pixels.
        float scale = root.canvas->scaleFactor();
        // Depth first: later siblings draw on top of earlier ones.
        stack_.clear();
        stack_.push_back({&root.canvas->gameObject(), {0, 0}, 1});
        while (!stack_.empty()) {
            // A copy, because the pop and the pushes below would invalidate a reference into the
            // stack.
            Visit visit = stack_.back();
            GameObject* o = visit.object;
            stack_.pop_back();
            // Skipping before the children are pushed drops the whole subtree.
            if (!o->activeInHierarchy()) continue;
            const std::size_t first = out.quads.size();
            auto* rect = o->get<UiRect>();
            // Buttons and switches give under the thumb; a slider's track stays put while dragged.
            if (auto* sel = o->get<Selectable>();
                rect && sel && sel->isPressed() && visit.pressScale == 1 && !dynamic_cast<Slider*>(sel))
                visit.pressCentre = rect->screenRect().center(), visit.pressScale = kPressedScale;
            if (rect) {
                for (auto& comp : o->components()) {
                    auto* g = dynamic_cast<Graphic*>(comp.get());
                    if (!g || !g->enabled()) continue;
                    Color c = g->color;
                    // A named sprite draws in its own colour, faded with the image (a picture
                    // keeps the colours it was taken in).
                    if (auto* img = dynamic_cast<Image*>(g))
                        if (auto look = spritePicture(img->sprite) ? std::nullopt : spriteLook(img->sprite))
                            c = Color{look->r, look->g, look->b, look->a * c.a};
                    // Finds the first tint past this graphic, so the one before it, if it matches,
                    // is the last found. For tints A, B, B, C and graphic B it stops at C and the
                    // second B is used.
                    auto it = std::partition_point(tints_.begin(), tints_.end(), [&](const Tint& t) {
                        return !std::less<>()(g, t.graphic);
                    });
                    if (it != tints_.begin() && std::prev(it)->graphic == g) c = mul(c, std::prev(it)->color);
                    ScreenRect r = rect->screenRect();
                    if (auto* img = dynamic_cast<Image*>(g))
                        paintImage(*img, r, c, out);
                    else if (auto* txt = dynamic_cast<Text*>(g))
                        paintText(*txt, r, scale, c, out, lines_);

                }
            }
            // Pulls in the quads this object added, text included: around a centre of 100, an edge
            // at 50 moves to 53. A pressed control inside another keeps the outer centre and
            // scale, so the shrink is not applied twice.
            if (visit.pressScale != 1)
                for (std::size_t i = first; i < out.quads.size(); ++i) {
                    UiQuad& q = out.quads[i];
                    q.min = visit.pressCentre + (q.min - visit.pressCentre) * visit.pressScale;
                    q.max = visit.pressCentre + (q.max - visit.pressCentre) * visit.pressScale;
                }
            // Pushed in reverse so that the first child is popped, and drawn, first.
            auto& kids = o->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                stack_.push_back({*it, visit.pressCentre, visit.pressScale});
        }
    }
}

void paintUi(const Engine& engine, UiDrawList& out) {
    auto& e = const_cast<Engine&>(engine);
    std::vector<Canvas*> canvases;
    std::vector<Selectable*> selectables;
    // The active scene goes first, so at equal sort order the persistent scene's canvases draw on
    // top.
    for (Scene* s : {&e.activeScene(), &e.persistentScene()}) {
        for (auto* c : s->findObjectsOfType<Canvas>()) canvases.push_back(c);
        for (auto* sel : s->findObjectsOfType<Selectable>()) selectables.push_back(sel);
    }
    UiPainter painter;
    painter.paint(canvases, selectables, out);
}

}  // namespace gs
