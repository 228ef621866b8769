#include "platform/store/store.h"

#include "platform/core/engine.h"
#include "platform/core/screen_notice.h"

namespace gs {

namespace {

// Watches the installed store: while a write is held back it retries every few real seconds,
// and it puts up the notice that progress cannot be saved, then that it is saved again.
class StoreKeeper : public Subsystem {
public:
    explicit StoreKeeper(Engine& engine) : engine_(engine) {}

    void endFrame() override {
        SettingsStore* store = engine_.service<SettingsStore>();
        if (!store) return;
        const double now = engine_.clock().unscaledTime;
        bool held = store->saveState() == SettingsStore::SaveState::Held;
        if (held && now - lastTry_ >= kStoreRetrySeconds) {
            lastTry_ = now;
            store->retryPending();
            held = store->saveState() == SettingsStore::SaveState::Held;
        }
        if (!held) lastTry_ = now;  // the first retry comes a full interval after a hold begins
        if (held == shownHeld_) return;
        shownHeld_ = held;
        auto* notice = engine_.service<ScreenNotice>();
        if (!notice) notice = &engine_.install(std::make_unique<ScreenNotice>());
        if (held)
            notice->show(kStoreHeldNotice, ScreenNotice::kUntilCleared);
        else
            notice->show(kStoreSavedNotice, now + kSavedNoticeSeconds);
    }

private:
    static constexpr double kSavedNoticeSeconds = 3;
    Engine& engine_;
    double lastTry_ = 0;
    bool shownHeld_ = false;
};

}  // namespace

void registerStoreClasses() {}

void installStore(Engine& engine, std::unique_ptr<SettingsStore> store) {
    engine.install<SettingsStore>(std::move(store));
    if (!engine.service<StoreKeeper>()) engine.install(std::make_unique<StoreKeeper>(engine));
}

void installStore(Engine& engine, bool headless) {
    installStore(engine, headless ? openMemoryStore() : openFileStore(defaultStorePath(), engine.logger()));
}

}  // namespace gs
