/*
 * Adds the environment behaviours to the global registry, each under a string spelled like its
 * class. The registry is reached once and every add goes through that reference, so a new
 * behaviour needs its header above and one line here. RainShelterMatrixGenerator has no entry
 * because it is plain static math, not a Behaviour.
 */
#include "game/environment/environment.h"

#include "game/environment/ambient_spots.h"
#include "game/environment/particle_explosion_time.h"
#include "game/environment/play_anim_helper.h"
#include "game/environment/rain_direction.h"
#include "game/environment/rain_follow.h"
#include "game/environment/rain_shelter.h"
#include "game/environment/rain_shelter_preview.h"
#include "game/environment/rain_shelter_renderer.h"
#include "game/environment/randomwidget.h"
#include "game/environment/replacement_shader.h"
#include "game/environment/shatter_handler.h"
#include "game/environment/sky_box_generic.h"
#include "game/environment/textanim.h"
#include "game/environment/thunder_storm.h"
#include "platform/core/reflect.h"

namespace gs {

void registerEnvironmentClasses() {
    // No guard stands here: a second call runs every add again, so repeat calls rely on the
    // registry accepting a name twice.
    auto& r = Registry::global();
    r.add<RainShelter>("RainShelter");
    r.add<RainShelterRenderer>("RainShelterRenderer");
    r.add<RainShelterPreview>("RainShelterPreview");
    r.add<RainFollow>("RainFollow");
    r.add<RainDirection>("RainDirection");
    r.add<SkyBoxGeneric>("SkyBoxGeneric");
    r.add<ParticleExplosionTime>("ParticleExplosionTime");
    r.add<ReplacementShader>("ReplacementShader");
    r.add<PlayAnimHelper>("PlayAnimHelper");
    r.add<textanim>("textanim");
    r.add<randomwidget>("randomwidget");
    r.add<ShatterHandler>("ShatterHandler");
    r.add<ThunderStorm>("ThunderStorm");
    r.add<AmbientSpots>("AmbientSpots");
}

}  // namespace gs
