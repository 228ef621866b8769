#pragma once
// The whole game from the consent screen on, on a headless engine with a fresh store (in memory
// unless one is given), played in-process by the bot, installed ahead of the input service as the runner does
// so its feeds land in the frame they are given.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/bot/bot.h"
#include "game/register_game.h"
#include "game/state/game_manager.h"
#include "platform/core/reflect.h"
#include "platform/platform.h"
#include "platform/scene/scene.h"
#include "platform/services/device_services.h"
#include "platform/store/settings_store.h"
#include "platform/store/store.h"
#include "tests/support/engine_fixture.h"

namespace gs::test {

struct BotGame {
    explicit BotGame(BotOptions options, std::unique_ptr<SettingsStore> withStore = nullptr) {
        prepare();
        bot = &fx.e().install(std::make_unique<Bot>(fx.e(), std::move(options)));
        start(withStore ? std::move(withStore) : openMemoryStore());
    }
    // Steps until the game quits (the bot is done), `maxFrames` have run or `stop` says so;
    // `eachFrame` runs after every frame.
    void run(long maxFrames, const std::function<bool()>& stop = {},
             const std::function<void()>& eachFrame = {}) {
        while (frames < maxFrames && !fx.e().quitRequested() && !(stop && stop())) {
            fx.e().step(1.0f / 60.0f);
            ++frames;
            if (eachFrame) eachFrame();
        }
    }
    std::vector<std::string> botLines() const {
        std::vector<std::string> out;
        for (const std::string& l : fx.log())
            if (l.rfind("bot: ", 0) == 0) out.push_back(l);
        return out;
    }

    EngineFixture fx;
    Bot* bot = nullptr;
    SettingsStore* store = nullptr;
    long frames = 0;

private:
    void prepare() {
        GameManager::resetForTests();
        registerPlatformClasses();
        registerGameClasses(Registry::global());
    }
    void start(std::unique_ptr<SettingsStore> s) {
        Engine& e = fx.e();
        installPlatform(e);
        installScene(e, GS_ASSETS_DIR, true);
        installStore(e, std::move(s));
        store = e.service<SettingsStore>();
        if (auto* device = e.service<DeviceServices>()) device->setLocalTime(ClockTime{12, 0, 0});
        e.service<SceneManager>()->loadSceneNow(0);
    }
};

}  // namespace gs::test
