// The SDL device path, run on SDL's file-writing driver so it needs no sound card: voices handed
// over by the game thread are mixed on the audio thread and the audio clock follows the device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/audio/sdl_audio_backend.h"

using namespace gs;

namespace {

TEST(SdlAudioBackend, MixesHandedOverVoicesOnTheAudioThread) {
    const std::string file = std::string(GS_BINARY_DIR) + "/sdl_backend_test.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    std::string error;
    auto backend = SdlAudioBackend::open(error, 22050);
    ASSERT_TRUE(backend) << error;

    auto clip = std::make_shared<AudioClip>();
    clip->name = "dc";
    clip->sampleRate = backend->sampleRate();
    clip->samples.assign(clip->sampleRate, 0.25f);  // one second of a constant level
    std::vector<VoiceState> voices(1);
    voices[0].id = 1;
    voices[0].clip = clip;
    voices[0].loop = true;
    voices[0].gainLeft = 1;
    voices[0].gainRight = 0.5f;
    const VoiceState voice = voices[0];

    // The game thread hands over a fresh snapshot every few milliseconds, as frames do.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (backend->samplesPlayed() < 8192 && std::chrono::steady_clock::now() < until) {
        voices.assign(1, voice);
        backend->submit(voices);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GE(backend->samplesPlayed(), 8192u);
    backend.reset();  // closes the device and the file

    std::ifstream in(file, std::ios::binary);
    std::vector<float> pcm;
    float frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) pcm.insert(pcm.end(), frame, frame + 2);
    ASSERT_GT(pcm.size(), 4000u);
    // Somewhere after the hand-over the device carried the voice at its gains.
    bool found = false;
    for (std::size_t i = 0; i + 1 < pcm.size(); i += 2)
        found = found || (pcm[i] == 0.25f && pcm[i + 1] == 0.125f);
    EXPECT_TRUE(found);
    std::remove(file.c_str());
}

}  // namespace
