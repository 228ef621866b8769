// Writes our synthesised sounds as 16-bit mono WAV files, to listen to or measure them:
//   build/grimshot_sounds OUT_FOLDER [NAME...]     (every sound in assets/sounds/ without names)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/sound_synth.h"

namespace {

// Each named sound definition is synthesised to float samples, then written as a WAV header
// followed by 16-bit samples. All numbers pass through one helper that writes them low byte first,
// as WAV requires, whatever the machine's own byte order. A sound that fails is reported and
// counted, and the rest are still written.
void put(std::ofstream& o, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

bool writeWav(const gs::AudioClip& c, const std::filesystem::path& path) {
    std::ofstream o(path, std::ios::binary);
    const auto data = static_cast<std::uint32_t>(c.samples.size() * 2);
    o.write("RIFF", 4), put(o, 36 + data, 4), o.write("WAVEfmt ", 8);
    // Fields in order: format block size, PCM, one channel, sample rate and bytes per second. The
    // RIFF size above leaves out its own first 8 of the 44 header bytes: 1000 samples give 2000
    // data bytes and a size of 2036.
    put(o, 16, 4), put(o, 1, 2), put(o, 1, 2), put(o, c.sampleRate, 4), put(o, c.sampleRate * 2, 4);
    put(o, 2, 2), put(o, 16, 2), o.write("data", 4), put(o, data, 4);
    // A sample of 1 becomes 32767 and -1 becomes -32767; going through int16_t keeps the sign
    // bits.
    for (float v : c.samples)
        put(o, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767.0f))), 2);
    return static_cast<bool>(o);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: grimshot_sounds OUT_FOLDER [NAME...]\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(GS_ASSETS_DIR) / "sounds";
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty())
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    int failed = 0;
    for (const std::string& n : names) {
        try {
            auto clip = gs::synthesizeSoundFile((folder / (n + ".json")).string(), n);
            const auto path = out / (n + ".wav");
            if (!writeWav(*clip, path)) throw gs::SoundDefinitionError("cannot write " + path.string());
            std::printf("%s (%.2f s)\n", path.string().c_str(), clip->length());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "grimshot_sounds: %s\n", e.what());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
