#include "platform/platform.h"

#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics.h"
#include "platform/scene/scene.h"
#include "platform/services/services.h"
#include "platform/store/store.h"
#include "platform/ui/ui.h"

namespace gs {

void registerPlatformClasses() {
    registerPhysicsClasses();
    registerNavClasses();
    registerStoreClasses();
    registerServicesClasses();
    registerAnimClasses();
    registerAudioClasses();
    registerSceneClasses();
    registerUiClasses();
    registerInputClasses();
}

void installPlatform(Engine& engine, const PlatformOptions& options) {
    registerPlatformClasses();
    // The settings store is the runner's to open (it knows --store); tests install a memory one.
    installPhysics(engine, options.headless);
    installNav(engine, options.headless);
    installServices(engine, options.headless);
    installAnim(engine, options.headless);
    installAudio(engine, options.headless);
    installScene(engine, options.headless);
    installUi(engine, options.headless);
    installInput(engine, options.headless);
}

}  // namespace gs
