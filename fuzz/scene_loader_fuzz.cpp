// Scene and prefab files come from the asset folder, which players and modders can edit. Any text
// must either build a dormant scene or stop with the loader's one-line LoadError; any other
// exception, crash or leak is a fault in the loader.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/platform.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"

namespace {

// A copy of the shipped assets, so inputs can include real level files and name real prefabs.
const std::filesystem::path& assetFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "grimshot-scene-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        std::filesystem::path root = pattern;
        std::filesystem::copy(GS_ASSETS_DIR, root, std::filesystem::copy_options::recursive);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(assetFolder(), ec);
        });
        return root;
    }();
    return folder;
}

void writeFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = (gs::registerPlatformClasses(), true);
    (void)registered;
    // The same text is both a scene and a prefab, so a scene that names "prefabs/fuzz.json" or
    // includes itself reaches the prefab reader and the include-cycle check.
    const auto& root = assetFolder();
    writeFile(root / "scenes/fuzz.json", data, size);
    writeFile(root / "prefabs/fuzz.json", data, size);

    gs::EngineOptions options;
    options.echoLog = false;
    gs::Engine engine(options);
    gs::SceneLoader loader(engine, root);
    try {
        auto scene = loader.loadScene("scenes/fuzz.json", "Fuzz", 1);
    } catch (const gs::LoadError&) {
    }
    try {
        gs::SceneLoader prefabs(engine, root);
        gs::Scene scratch(engine, "Scratch");
        prefabs.loadPrefab("prefabs/fuzz.json", scratch, nullptr);
    } catch (const gs::LoadError&) {
    }
    return 0;
}
