/*
 * Builds the advert screen out of game objects and then lets the advert network drive it. The
 * network calls the presenter methods, which change texts and switch panels on or off; in the
 * other direction the close button only asks the network to close. A null network_ marks an
 * overlay that is not in charge: it builds nothing, and its other methods find nothing to act on.
 */
#include "game/ads/house_advert_overlay.h"

#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"

namespace gs {

namespace {
UiRect& rect(GameObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
    auto& r = o.add<UiRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return r;
}

Text& label(GameObject& o, std::string text, int size) {
    auto& t = o.add<Text>();
    t.setText(std::move(text));
    t.fontSize = size;
    t.alignment = TextAnchor::MiddleCenter;
    // Keeps the text from taking touches, so a press on the close button's X still reaches the
    // button beneath it.
    t.raycastTarget = false;
    return t;
}
}  // namespace

void HouseAdvertOverlay::reflect(Reflect<HouseAdvertOverlay>& r) {
    r.operation("CloseAdvert", &HouseAdvertOverlay::CloseAdvert);
}

void HouseAdvertOverlay::awake() {
    network_ = engine().service<HouseAdNetwork>();
    // Another overlay already draws the adverts (a later scene's duplicate manager).
    if (!network_ || network_->presenter()) {
        network_ = nullptr;
        return;
    }
    // Built before registering, so the references are filled before the network can call back.
    build();
    network_->setPresenter(this);
}

void HouseAdvertOverlay::onDestroy() {
    // Withdraws only its own registration: the network is not left pointing at a destroyed
    // overlay, and another overlay's registration stays in place.
    if (network_ && network_->presenter() == this) network_->setPresenter(nullptr);
}

void HouseAdvertOverlay::build() {
    Scene& s = gameObject().scene();
    // Bot::closeAdvert finds these objects by path, so a change to the names HouseAdvertCanvas,
    // Advert, Countdown or Close must be made there too.
    GameObject& canvasObject = s.create("HouseAdvertCanvas", &gameObject());
    canvasObject.setLayer(5);
    auto& canvas = canvasObject.add<Canvas>();
    canvas.sortOrder = kSortOrder;
    rect(canvasObject, {0, 0}, {1, 1}, {0, 0}, {0, 0});

    GameObject& strip = s.create("Banner", &canvasObject);
    strip.setActive(false);
    // Centred half its height below the top edge, so the strip's upper side lies flush with the
    // top of the screen.
    rect(strip, {0, 1}, {1, 1}, {0, -kBannerHeight / 2}, {0, kBannerHeight});
    strip.add<Image>().color = {0.08f, 0.08f, 0.08f, 0.95f};
    GameObject& stripText = s.create("Text", &strip);
    rect(stripText, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    label(stripText, "GRIMSHOT - the night campaign is out. Nine levels in the rain.", 28);
    banner_ = &strip;

    GameObject& panel = s.create("Advert", &canvasObject);
    panel.setActive(false);
    rect(panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    panel.add<Image>().color = {0.05f, 0.06f, 0.05f, 1};  // takes every touch under it
    GameObject& title = s.create("Title", &panel);
    rect(title, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {1000, 140});
    label(title, "GRIMSHOT", 96).bold = true;
    GameObject& caption = s.create("Caption", &panel);
    rect(caption, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {1000, 60});
    caption_ = &label(caption, "", 32);
    GameObject& countdown = s.create("Countdown", &panel);
    rect(countdown, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -110}, {800, 60});
    countdown_ = &label(countdown, "", 30);
    GameObject& close = s.create("Close", &panel);
    rect(close, {1, 1}, {1, 1}, {-60, -60}, {80, 80});
    close.add<Image>().color = {0.3f, 0.3f, 0.3f, 1};
    close.add<Button>().onClick.addListener([this] { CloseAdvert(); });
    GameObject& cross = s.create("Text", &close);
    rect(cross, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    label(cross, "X", 40);
    advert_ = &panel;
}

void HouseAdvertOverlay::CloseAdvert() {
    if (network_) network_->close();
}

void HouseAdvertOverlay::advertShown(const HouseAdvert& advert) {
    if (Text* c = caption_.get())
        c->setText(advert.kind == HouseAdKind::Rewarded ? "Watch to the end for your reward"
                                                        : "Hold the line. Zombies never sleep.");
    // Sets the countdown before the panel appears, so text left from the previous advert is not
    // seen.
    advertTick(advert);
    if (GameObject* panel = advert_.get()) panel->setActive(true);
}

void HouseAdvertOverlay::advertTick(const HouseAdvert& advert) {
    Text* c = countdown_.get();
    if (!c) return;
    // Stays empty for an advert that is not rewarded, which clears an earlier countdown. Rounding
    // up makes 4.2 seconds left read as 5 and 0.3 as 1, so 0 is not shown while time remains.
    // Bot::closeAdvert waits for as long as the text starts with "Reward in".
    std::string text;
    if (advert.kind == HouseAdKind::Rewarded)
        text = advert.watched()
                   ? "Reward earned"
                   : "Reward in " + std::to_string(static_cast<int>(std::ceil(advert.remaining())));
    if (c->text() != text) c->setText(text);
}

void HouseAdvertOverlay::advertClosed() {
    if (GameObject* panel = advert_.get()) panel->setActive(false);
}

void HouseAdvertOverlay::bannerVisible(bool visible) {
    if (GameObject* strip = banner_.get()) strip->setActive(visible);
}

}  // namespace gs
