#pragma once
// Thunder over the rain levels. Now and then lightning lights the sky and the ground for a blink
// and its thunder follows: at once and sharp when the strike is near, seconds later, softer and
// deeper when it is far. Every chance comes from the effects stream, so a storm never changes
// how a level plays out.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"

namespace gs {

class ThunderStorm : public Behaviour {
public:
    std::vector<ClipRef> nearClips, farClips;
    float firstStrike = 8;                     // the first strike comes within this many game seconds
    float minInterval = 14, maxInterval = 32;  // game seconds between strikes
    float nearChance = 0.3f;
    float nearVolume = 1, farVolume = 0.55f;
    Ref<AudioSource> source;                  // plays the thunder; the one on this object by default
    Color flashLight{0.7f, 0.75f, 0.95f, 1};  // added to the ambient light at a near strike's peak
    float flashSky = 2.5f;                    // added to the sky's exposure at that peak
    float farFlash = 0.3f;                    // a far strike's flash against a near one's

    static void reflect(Reflect<ThunderStorm>& r);

    // One strike now, near or far; the storm's own timer calls it too.
    void Strike(bool near);
    float flash() const { return flash_; }  // how lit the scene is by lightning now, 0 to 1

    void start() override;
    void update() override;
    void onDisable() override;

private:
    Routine Storm();
    Routine Rumble(ClipRef clip, float delay, float volume, float pitch);
    void light(float amount);

    float flash_ = 0, flashPeak_ = 0, flashAge_ = 10;
    // What the lighting was before the flash, to give it back exactly.
    bool lit_ = false;
    Color ambient_{}, fog_{};
    float exposure_ = 0;
    int strikes_ = 0;
};

}  // namespace gs
