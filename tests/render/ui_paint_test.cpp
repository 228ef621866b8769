// The UI painter: canvases scaled from the 1280 x 720 layout, fills, state tints and text.
#include "platform/render/font_atlas.h"
#include "platform/render/ui_painter.h"
#include "platform/ui/ui.h"
#include "tests/render/render_test_support.h"

using namespace gs;
using namespace gs::test;

namespace {

// Builds small canvases in a scene, paints them into a quad list and compares the quads' corners,
// colours and fill values with numbers worked out by hand. The helpers put a sized rect and one
// graphic on a child of a canvas. Painting needs no frame, so a test can change a widget and paint
// again at once; a frame is stepped where the canvases must first take up the window's size. The
// text tests skip when the font atlas did not load.
struct UiFixture : RenderFixture {
    UiFixture() {
        registerUiClasses();
        installUi(e());
    }
    GameObject& canvas(std::string name, int sortOrder = 0) {
        auto& o = spawn(std::move(name));
        o.add<Canvas>().sortOrder = sortOrder;
        return o;
    }
    // A rect of `size` canvas units centred on the parent.
    template <class G>
    G& element(GameObject& parent, std::string name, Vec2 size) {
        auto& o = spawn(std::move(name), &parent);
        o.add<UiRect>().sizeDelta = size;
        return o.add<G>();
    }
    std::vector<UiQuad> paint() {
        // The list is local and its quads are returned by value, so one result is not changed by a
        // later paint.
        UiDrawList list;
        paintUi(e(), list);
        return list.quads;
    }
};

TEST(UiPaint, PanelsScaleFromTheReferenceLayoutAndCanvasesStackBySortOrder) {
    UiFixture f;
    auto& top = f.canvas("Top", 5);
    auto& bottom = f.canvas("Bottom", 0);
    f.element<Image>(top, "Badge", {100, 50}).color = {1, 0, 0, 1};
    f.element<Image>(bottom, "Backdrop", {1280, 720}).color = {0, 0, 1, 1};
    f.backend->setSize({2560, 1440});
    f.stepFrames(1);  // the renderer hands the window size to the canvases
    auto quads = f.paint();
    ASSERT_EQ(quads.size(), 2u);
    // Quads come in paint order, back to front: Backdrop has sort order 0 and is first, although
    // Top was created before it.
    EXPECT_EQ(quads[0].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(quads[0].max, Vec2(2560, 1440));
    // The window is twice the layout in both directions, so the 100 x 50 badge becomes 200 x 100
    // pixels, reaching 100 and 50 to either side of the centre (1280, 720).
    EXPECT_EQ(quads[1].min, Vec2(1280 - 100, 720 - 50));
    EXPECT_EQ(quads[1].max, Vec2(1280 + 100, 720 + 50));
    top.setActive(false);
    EXPECT_EQ(f.paint().size(), 1u);
}

TEST(UiPaint, FilledImagesShowTheirShare) {
    UiFixture f;
    auto& c = f.canvas("Hud");
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Vec2 min, max;     // expected quad (linear fills)
        float radialFill;  // expected share of a turn (radial fills)
        float start;
    };
    // A 200 x 50 rect centred in 1280 x 720 spans (540, 335) to (740, 385). A quarter filled
    // horizontally is 50 wide, at the left edge for origin 0 and at the right for origin 1; half
    // filled vertically from origin 0 keeps the lower 25.
    for (Case k : {Case{FillMethod::Horizontal, 0, 0.25f, {540, 335}, {590, 385}, 0, 0},
                   Case{FillMethod::Horizontal, 1, 0.25f, {690, 335}, {740, 385}, 0, 0},
                   Case{FillMethod::Vertical, 0, 0.5f, {540, 335}, {740, 360}, 0, 0},
                   Case{FillMethod::Radial360, 2, 0.3f, {540, 335}, {740, 385}, 0.3f, 0},
                   Case{FillMethod::Radial360, 0, 0.5f, {540, 335}, {740, 385}, 0.5f, 0.5f},
                   Case{FillMethod::Radial180, 0, 0.5f, {540, 335}, {740, 385}, 0.25f, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "method " << int(k.method) << " origin " << k.origin);
        auto& img = f.element<Image>(c, "Bar", {200, 50});
        img.type = ImageType::Filled;
        img.fillMethod = k.method;
        img.fillOrigin = k.origin;
        img.setFillAmount(k.amount);
        auto quads = f.paint();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].min, k.min);
        EXPECT_EQ(quads[0].max, k.max);
        // Linear cases carry a radialFill of 0, which doubles as the mark that no radial quad is
        // expected. Radial fills keep the whole rect and cut by angle: half of a Radial180 is 0.5
        // of half a turn, so 0.25.
        EXPECT_EQ(quads[0].radial, k.radialFill > 0);
        if (k.radialFill > 0) {
            EXPECT_FLOAT_EQ(quads[0].radialFill, k.radialFill);
            EXPECT_FLOAT_EQ(quads[0].radialStart, k.start);
        }
        img.setFillAmount(0);
        EXPECT_TRUE(f.paint().empty());  // an empty fill draws nothing
        // Removed at once, as no frame runs here; the next case then adds its own Bar to an empty
        // canvas.
        f.engine->destroyImmediate(img.gameObject());
    }
}

TEST(UiPaint, ButtonsTintTheirGraphicByState) {
    UiFixture f;
    auto& c = f.canvas("Menu");
    auto& face = f.element<Image>(c, "Play", {200, 80});
    face.color = {1, 1, 0.5f, 1};
    auto& button = face.gameObject().add<Button>();
    button.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button.disabledColor = {1, 1, 1, 0.25f};
    EXPECT_EQ(f.paint().at(0).color, (Color{1, 1, 0.5f, 1}));
    button.onPointerDown({});
    // The tint multiplies the image's own colour channel by channel: blue is 0.5 * 0.5 = 0.25,
    // while red and green are 1 * 0.5.
    EXPECT_EQ(f.paint().at(0).color, (Color{0.5f, 0.5f, 0.25f, 1}));
    button.onPointerUp({});
    // The press is released first, so the colour below comes from the disabled tint alone, which
    // only scales alpha to 0.25.
    button.setInteractable(false);
    EXPECT_EQ(f.paint().at(0).color, (Color{1, 1, 0.5f, 0.25f}));
}

TEST(UiPaint, TextIsLaidOutInsideItsRect) {
    UiFixture f;
    if (!FontAtlas::shared().loaded()) GTEST_SKIP() << FontAtlas::shared().error();
    auto& c = f.canvas("Hud");
    auto& text = f.element<Text>(c, "Score", {400, 100});
    text.setText("Score 120\nWave 3");
    text.fontSize = 30;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = {1, 1, 1, 1};
    auto quads = f.paint();
    EXPECT_EQ(quads.size(), 13u);  // one per visible glyph, none for spaces and line breaks
    // Starts inside out, so the first glyph sets both corners and the loop ends with the box
    // around all glyphs.
    Vec2 lo(1e9f), hi(-1e9f);
    for (auto& q : quads) {
        EXPECT_TRUE(q.textured);
        lo = glm::min(lo, q.min);
        hi = glm::max(hi, q.max);
    }
    ScreenRect r{{440, 310}, {840, 410}};
    EXPECT_GE(lo.x, r.min.x);
    EXPECT_LE(hi.x, r.max.x);
    EXPECT_GE(lo.y, r.min.y);
    EXPECT_LE(hi.y, r.max.y);
    EXPECT_NEAR((lo.x + hi.x) / 2, 640, 20);  // centred
    EXPECT_GT(hi.y - lo.y, 45);               // two lines of 30-pixel text
}

}  // namespace

namespace {
TEST(UiPaint, LongTextWrapsAtWordsToItsRectWidth) {
    if (!FontAtlas::shared().loaded()) GTEST_SKIP() << "the UI font is not installed";
    UiFixture f;
    auto& c = f.canvas("Hud");
    auto& text = f.element<Text>(c, "Briefing", {300, 200});
    text.fontSize = 20;
    text.alignment = TextAnchor::UpperLeft;
    text.setText("Clear the old market and put down every zombie before they reach the square.");
    f.stepFrames(1);
    std::vector<float> baselines;
    float left = 1e9f, right = -1e9f;
    for (auto& q : f.paint()) {
        if (!q.textured) continue;
        left = std::min(left, q.min.x);
        right = std::max(right, q.max.x);
        bool seen = false;
        // Glyphs of one line differ in their lower edge, as a "p" hangs below an "a", so edges
        // less than 12 pixels apart count as the same line.
        for (float b : baselines) seen |= std::fabs(b - q.min.y) < 12;
        if (!seen) baselines.push_back(q.min.y);
    }
    EXPECT_GE(baselines.size(), 3u) << "the sentence takes several lines";
    // The rect is 300 layout units wide, so the limit scales with the window's width, plus one
    // pixel of slack.
    EXPECT_LE(right - left, 300 * f.renderer->screenSize().x / 1280 + 1) << "no line leaves its rect";
}
}  // namespace
