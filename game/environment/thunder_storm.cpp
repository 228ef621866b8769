#include "game/environment/thunder_storm.h"

#include <algorithm>
#include <cmath>

#include "platform/render/scene_lighting.h"

namespace gs {

namespace {

constexpr const char* kExposure = "_Exposure";

// A lightning flash as the eye takes it, over real seconds: a first blink, a dark gap, a second
// longer one, then a quick fade.
float flashShape(float t) {
    if (t < 0.06f) return 1;
    if (t < 0.12f) return 0.12f;
    if (t < 0.22f) return 0.8f;
    return 0.8f * std::exp(-(t - 0.22f) / 0.09f);
}

}  // namespace

void ThunderStorm::reflect(Reflect<ThunderStorm>& r) {
    r.field("nearClips", &ThunderStorm::nearClips);
    r.field("farClips", &ThunderStorm::farClips);
    r.field("firstStrike", &ThunderStorm::firstStrike);
    r.field("minInterval", &ThunderStorm::minInterval);
    r.field("maxInterval", &ThunderStorm::maxInterval);
    r.field("nearChance", &ThunderStorm::nearChance);
    r.field("nearVolume", &ThunderStorm::nearVolume);
    r.field("farVolume", &ThunderStorm::farVolume);
    r.field("source", &ThunderStorm::source);
    r.field("flashLight", &ThunderStorm::flashLight);
    r.field("flashSky", &ThunderStorm::flashSky);
    r.field("farFlash", &ThunderStorm::farFlash);
    r.operation("Strike", &ThunderStorm::Strike);
}

void ThunderStorm::start() {
    if (!source) source = gameObject().get<AudioSource>();
    startRoutine("Storm", Storm());
}

Routine ThunderStorm::Storm() {
    Random& dice = engine().effectsRandom();
    co_await seconds(dice.range(0.3f, 1.0f) * std::max(firstStrike, 0.1f));
    for (;;) {
        Strike(dice.value() < nearChance);
        co_await seconds(dice.range(std::max(minInterval, 1.0f), std::max(maxInterval, minInterval + 1)));
    }
}

void ThunderStorm::Strike(bool near) {
    Random& dice = engine().effectsRandom();
    const auto& clips = near ? nearClips : farClips;
    ++strikes_;
    // Sound crawls a third of a kilometre a second: a near strike cracks almost with its flash,
    // a far one grumbles in seconds after.
    const float delay = near ? dice.range(0.08f, 0.3f) : dice.range(1.2f, 3.2f);
    flashPeak_ = near ? 1.0f : farFlash * dice.range(0.6f, 1.0f);
    flashAge_ = 0;
    if (clips.empty()) return;
    ClipRef clip = clips[static_cast<std::size_t>(dice.range(0, static_cast<int>(clips.size())))];
    const float volume = (near ? nearVolume : farVolume) * dice.range(0.8f, 1.0f);
    startRoutine(Rumble(std::move(clip), delay, volume, dice.range(0.88f, 1.08f)));
}

Routine ThunderStorm::Rumble(ClipRef clip, float delay, float volume, float pitch) {
    co_await seconds(delay);
    if (AudioSource* s = source.get(); s && clip) {
        s->pitch = pitch;  // no two rolls alike
        s->playOneShot(clip, volume);
    }
}

void ThunderStorm::update() {
    flashAge_ += time().unscaledDeltaTime;
    if (lit_ || flashAge_ < 1) light(flashPeak_ * flashShape(flashAge_));
}

void ThunderStorm::onDisable() {
    if (lit_) light(0);
}

// Lightning lifts the ambient light, the haze and the sky together, and gives back exactly what
// was there once it has passed.
void ThunderStorm::light(float amount) {
    RenderSettings* settings = renderSettings(engine().activeScene());
    if (!settings) return;
    if (amount < 0.002f) amount = 0;
    if (amount > 0 && !lit_) {
        lit_ = true;
        ambient_ = settings->ambientLight, fog_ = settings->fogColor;
        exposure_ = settings->skybox ? settings->skybox->getFloat(kExposure) : 0;
    }
    if (!lit_) return;
    auto lift = [&](Color base, float k) {
        return Color{base.r + flashLight.r * k, base.g + flashLight.g * k, base.b + flashLight.b * k, base.a};
    };
    settings->ambientLight = lift(ambient_, amount);
    settings->fogColor = lift(fog_, amount * 0.5f);
    if (settings->skybox) settings->skybox->setFloat(kExposure, exposure_ + flashSky * amount);
    flash_ = amount;
    if (amount == 0) lit_ = false;
}

}  // namespace gs
