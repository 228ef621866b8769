#pragma once
// A fresh headless engine with an empty memory store and a fresh game state, plus quick builders
// for the objects a menu screen is wired to.
#include <memory>
#include <string>

#include "game/menus/inventory.h"
#include "game/menus/menus.h"
#include "game/state/game_manager.h"
#include "game/state/stored_keys.h"
#include "platform/input/input.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace gs::test {

struct MenuFixture {
    MenuFixture() {
        registerUiClasses();
        registerMenuClasses();
        GameManager::resetForTests();
        Inventory::gunno = 0;
        Inventory::Silence = false;
        installStore(fx.e(), openMemoryStore());
        store = fx.e().service<SettingsStore>();
    }

    GameObject& obj(const std::string& name, GameObject* parent = nullptr) { return fx.spawn(name, parent); }
    Text& text(const std::string& name) { return obj(name).add<Text>(); }
    Image& image(const std::string& name) { return obj(name).add<Image>(); }
    // An object with an "on" and an "off" child, as the silencer switches are built.
    GameObject& onOff(const std::string& name) {
        auto& o = obj(name);
        obj(name + "On", &o);
        obj(name + "Off", &o);
        return o;
    }
    std::vector<Ref<GameObject>> objs(const std::string& prefix, int n) {
        std::vector<Ref<GameObject>> out;
        for (int i = 0; i < n; ++i) out.emplace_back(&obj(prefix + std::to_string(i)));
        return out;
    }
    static bool shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }

    EngineFixture fx;
    SettingsStore* store = nullptr;
};

}  // namespace gs::test
