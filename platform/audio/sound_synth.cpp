/*
 * Builds audio clips from JSON definitions. Each layer is a noise or tone source run through
 * drive, formants, a filter and an envelope, then added to one shared sample buffer. An optional
 * echo tail follows, then the loop fold, and scaling to the peak comes last because every earlier
 * step changes the level. Bad input throws SoundDefinitionError with the place in the definition.
 * The file entry points read and parse the text first, and the shared one keeps finished clips for
 * the life of the process.
 */
#include "platform/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <map>
#include <mutex>
#include <numbers>
#include <sstream>

namespace gs {

using Json = nlohmann::json;

namespace {

constexpr float kMaxLength = 30.0f;  // seconds; longer is surely a typo

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw SoundDefinitionError(where + ": " + what);
}

// Rejecting unknown keys catches a misspelt setting that would otherwise quietly take its default.
// It also proves j is an object, so callers run it before reading any key.
void onlyKeys(const Json& j, const std::string& where, std::initializer_list<const char*> allowed) {
    if (!j.is_object()) fail(where, "expected a JSON object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) fail(where, "unknown key \"" + it.key() + "\"");
    }
}

// An absent key returns the fallback as it is, without the range check. A present value must be a
// number within lo and hi, both ends included.
float number(const Json& j, const std::string& where, const char* key, float fallback, float lo, float hi) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) fail(where, std::string("\"") + key + "\" must be a number");
    float v = j[key].get<float>();
    // NaN compares false with both limits, so it needs its own test.
    if (!std::isfinite(v) || v < lo || v > hi)
        fail(where, std::string("\"") + key + "\" must be between " + std::to_string(lo) + " and " +
                        std::to_string(hi));
    return v;
}

std::string choice(const Json& j, const std::string& where, const char* key, const char* fallback,
                   std::initializer_list<const char*> options) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_string()) fail(where, std::string("\"") + key + "\" must be a string");
    std::string v = j[key].get<std::string>();
    for (const char* o : options)
        if (v == o) return v;
    // fail never returns, so no value is needed after it.
    fail(where, "unknown " + std::string(key) + " \"" + v + "\"");
}

// Small, seeded and repeatable: the same definition always makes the same sound.
class Noise {
public:
    // Xorshift stuck at zero would stay there; the added 1 gives seed 0 a nonzero start.
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    float white() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state onto -1 to 1.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    float pink() {  // three leaky poles tilt white noise to pink
        float w = white();
        b0_ = 0.99765f * b0_ + w * 0.0990460f;
        b1_ = 0.96300f * b1_ + w * 0.2965164f;
        b2_ = 0.57000f * b2_ + w * 1.0526913f;
        return (b0_ + b1_ + b2_ + w * 0.1848f) * 0.25f;
    }
    float brown() {
        // A leaky running sum: the division pulls the value back towards zero, so it wanders but
        // cannot leave -1 to 1. The factor below makes up for its usually small size.
        brown_ = (brown_ + 0.02f * white()) / 1.02f;
        return brown_ * 3.5f;
    }

private:
    std::uint32_t state_;
    float b0_ = 0, b1_ = 0, b2_ = 0, brown_ = 0;
};

// A biquad from the well-known cookbook formulas, retuned as the cutoff sweeps.
class Biquad {
public:
    enum Kind { Lowpass, Highpass, Bandpass };
    // Replaces the coefficients but leaves the stored inputs and outputs alone, so a filter can be
    // retuned in the middle of a sound without restarting. The cutoff must lie above zero and
    // below half the rate; renderLayer's ranges see to that.
    void tune(Kind kind, float cutoff, float q, float rate) {
        float w = 2 * std::numbers::pi_v<float> * cutoff / rate;
        float cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        float a0 = 1 + alpha;
        switch (kind) {
            case Lowpass:
                b0_ = (1 - cw) / 2, b1_ = 1 - cw, b2_ = (1 - cw) / 2;
                break;
            case Highpass:
                b0_ = (1 + cw) / 2, b1_ = -(1 + cw), b2_ = (1 + cw) / 2;
                break;
            case Bandpass:
                b0_ = alpha, b1_ = 0, b2_ = -alpha;
                break;
        }
        a1_ = -2 * cw;
        a2_ = 1 - alpha;
        // Dividing by a0 here spares process() a division per sample.
        b0_ /= a0, b1_ /= a0, b2_ /= a0, a1_ /= a0, a2_ /= a0;
    }
    float process(float x) {
        float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    // Until tuned, the filter passes its input through unchanged.
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Equal times give equal ratios, which the ear hears as an even glide: from 100 to 400, halfway is
// 200, not 250. Both ends must be above zero, as the limits in renderLayer ensure.
float sweep(float from, float to, float t) {
    return from * std::pow(to / from, t);
}  // exponential, t in [0,1]

// Adds one layer into out, on top of what is already there. All settings are read and checked
// before the first sample is written, so a malformed layer throws without leaving a partial sound.
void renderLayer(const Json& lj, const std::string& where, int rate, float clipLength,
                 std::vector<float>& out) {
    onlyKeys(lj, where, {"type",         "color",       "seed",         "wave",      "frequency",
                         "frequencyEnd", "vibratoRate", "vibratoDepth", "start",     "length",
                         "gain",         "attack",      "decay",        "sustain",   "release",
                         "curve",        "filter",      "cutoff",       "cutoffEnd", "q",
                         "drive",        "formants",    "repeat"});
    const float nyquist = rate * 0.5f;
    std::string type = choice(lj, where, "type", "", {"noise", "tone"});
    // The empty fallback stands for a missing type, which has no default.
    if (type.empty()) fail(where, "\"type\" must be \"noise\" or \"tone\"");
    float start = number(lj, where, "start", 0, 0, clipLength);
    // Without a length the layer runs to the end of the clip. A start right at that end then gives
    // length 0 and no samples. A longer explicit length is allowed; the render loop cuts it at the
    // buffer's end.
    float length = number(lj, where, "length", clipLength - start, 0.001f, kMaxLength);
    float gain = number(lj, where, "gain", 1, 0, 8);
    float attack = number(lj, where, "attack", 0.002f, 0, kMaxLength);
    float decay = number(lj, where, "decay", 0, 0, kMaxLength);
    float sustain = number(lj, where, "sustain", 1, 0, 1);
    float release = number(lj, where, "release", 0.005f, 0, kMaxLength);
    float curve = number(lj, where, "curve", 1, 0.1f, 10);
    float drive = number(lj, where, "drive", 0, 0, 50);

    std::string color =
        type == "noise" ? choice(lj, where, "color", "white", {"white", "pink", "brown"}) : "";
    Noise noise(static_cast<std::uint32_t>(number(lj, where, "seed", 1, 0, 1e9f)));
    std::string wave =
        type == "tone" ? choice(lj, where, "wave", "sine", {"sine", "square", "saw", "triangle"}) : "";
    float freq = 0, freqEnd = 0, vibRate = 0, vibDepth = 0;
    if (type == "tone") {
        if (!lj.contains("frequency")) fail(where, "a tone needs a \"frequency\"");
        freq = number(lj, where, "frequency", 440, 1, nyquist);
        // Defaulting to freq makes the sweep a constant pitch; cutoffEnd works the same way.
        freqEnd = number(lj, where, "frequencyEnd", freq, 1, nyquist);
        vibRate = number(lj, where, "vibratoRate", 0, 0, 1000);
        vibDepth = number(lj, where, "vibratoDepth", 0, 0, nyquist);
    } else {
        for (const char* k : {"wave", "frequency", "frequencyEnd", "vibratoRate", "vibratoDepth"})
            if (lj.contains(k)) fail(where, std::string("\"") + k + "\" belongs to tones");
    }
    std::string filter = choice(lj, where, "filter", "none", {"none", "lowpass", "highpass", "bandpass"});
    // Staying below half the sample rate keeps the filter's sine term above zero.
    float cutoff = number(lj, where, "cutoff", 1000, 10, nyquist * 0.95f);
    float cutoffEnd = number(lj, where, "cutoffEnd", cutoff, 10, nyquist * 0.95f);
    float q = number(lj, where, "q", 0.707f, 0.1f, 30);
    Biquad::Kind kind = filter == "highpass"   ? Biquad::Highpass
                        : filter == "bandpass" ? Biquad::Bandpass
                                               : Biquad::Lowpass;
    Biquad bq;

    // Formants: parallel band-passes, how a buzzy source becomes a throat.
    struct Formant {
        Biquad bq;
        float gain;
    };
    std::vector<Formant> formants;
    if (lj.contains("formants")) {
        const Json& fj = lj["formants"];
        if (!fj.is_array() || fj.empty() || fj.size() > 5)
            fail(where, "\"formants\" must be an array of one to five formants");
        for (std::size_t k = 0; k < fj.size(); ++k) {
            const std::string fw = where + " formant " + std::to_string(k);
            onlyKeys(fj[k], fw, {"frequency", "q", "gain"});
            if (!fj[k].contains("frequency")) fail(fw, "needs a \"frequency\"");
            Formant f{{}, number(fj[k], fw, "gain", 1, 0, 8)};
            // Formants are tuned once and stay fixed, unlike the main filter, whose cutoff may
            // sweep.
            f.bq.tune(Biquad::Bandpass, number(fj[k], fw, "frequency", 500, 20, nyquist * 0.95f),
                      number(fj[k], fw, "q", 5, 0.1f, 30), static_cast<float>(rate));
            formants.push_back(f);
        }
    }

    // Decided once, not per sample.
    const bool isNoise = type == "noise", filtered = filter != "none";
    const int noiseColor = color == "pink" ? 1 : color == "brown" ? 2 : 0;
    const int waveKind = wave == "square" ? 1 : wave == "saw" ? 2 : wave == "triangle" ? 3 : 0;
    std::size_t first = static_cast<std::size_t>(start * rate);
    std::size_t count = static_cast<std::size_t>(length * rate);
    // Kept in double because a long sound adds up hundreds of thousands of small steps.
    double phase = 0;
    // The second test protects the buffer when start plus length reaches past the clip.
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        float t = static_cast<float>(i) / rate;
        // Progress through the layer, exactly 1 on the last sample so sweeps reach their end
        // value. A single-sample layer would divide by zero, hence the 0.
        float u = count > 1 ? static_cast<float>(i) / (count - 1) : 0.0f;
        float s;
        if (isNoise) {
            s = noiseColor == 1 ? noise.pink() : noiseColor == 2 ? noise.brown() : noise.white();
        } else {
            float f = sweep(freq, freqEnd, u);
            // The floor of 1 Hz keeps deep vibrato from stopping the wave or running it backwards.
            if (vibDepth > 0)
                f = std::max(1.0f, f + vibDepth * std::sin(2 * std::numbers::pi_v<float> * vibRate * t));
            // Phase is accumulated instead of computed as frequency times time, so a changing
            // frequency bends the wave without jumps. Wrapping to 0..1 also gives the shapes below
            // their position within the cycle.
            phase += f / rate;
            phase -= std::floor(phase);
            float p = static_cast<float>(phase);
            // At a quarter cycle, p = 0.25, the sine and square are at 1, the saw at -0.5 and the
            // triangle at 0.
            if (waveKind == 0)
                s = std::sin(2 * std::numbers::pi_v<float> * p);
            else if (waveKind == 1)
                s = p < 0.5f ? 1.0f : -1.0f;
            else if (waveKind == 2)
                s = 2 * p - 1;
            else
                s = 1 - 4 * std::abs(p - 0.5f);
        }
        // Drive first, so the filter also tames the overtones the drive adds.
        if (drive > 0) s = std::tanh(s * (1 + drive)) / std::tanh(1 + drive);
        // The band-passes all hear the same driven sample, and their sum replaces it; none of the
        // unfiltered source remains.
        if (!formants.empty()) {
            float sum = 0;
            for (Formant& f : formants) sum += f.bq.process(s) * f.gain;
            s = sum;
        }
        if (filtered) {
            // Tuning costs a sine, a cosine and a power, so a sweep moves in steps of 32 samples,
            // about 1.5 ms at 22050 Hz. Sample 0 is included, so the filter is tuned before its
            // first use.
            if (i % 32 == 0) bq.tune(kind, sweep(cutoff, cutoffEnd, u), q, static_cast<float>(rate));
            s = bq.process(s);
        }
        float env;
        // With attack 0.1, decay 0.2 and sustain 0.5, the level is 0.5 at 0.05 s, 0.75 at 0.2 s
        // and 0.5 from 0.3 s on. A zero attack or decay fails its test and so never divides.
        if (t < attack)
            env = t / attack;
        else if (t < attack + decay)
            env = 1 - (1 - sustain) * ((t - attack) / decay);
        else
            env = sustain;
        // Release counts back from the layer's end and multiplies the level, so it may overlap
        // attack or decay. With length 1 and release 0.2, the factor at 0.9 s is one half.
        float left = length - t;
        if (release > 0 && left < release) env *= std::max(0.0f, left / release);
        // Bends the whole envelope, release included: a curve of 2 turns 0.5 into 0.25, while 0
        // and 1 stay put.
        if (curve != 1) env = std::pow(env, curve);
        out[first + i] += s * env * gain;
    }
}

// The space a sound is heard in: a few damped feedback delays in parallel, then two all-passes
// to thicken the echoes into a wash. `time` is how long the tail takes to fall by 60 dB.
void addTail(const Json& tj, const std::string& where, int rate, std::vector<float>& s) {
    onlyKeys(tj, where, {"time", "mix", "tone", "predelay", "size"});
    const float time = number(tj, where, "time", 1, 0.05f, 10);
    const float mix = number(tj, where, "mix", 0.3f, 0, 2);
    const float tone = number(tj, where, "tone", 3000, 100, rate * 0.45f);
    const float predelay = number(tj, where, "predelay", 0.01f, 0, 0.5f);
    const float size = number(tj, where, "size", 1, 0.2f, 4);  // scales the delay lengths
    static constexpr float kCombs[] = {0.0297f, 0.0371f, 0.0411f, 0.0437f};
    static constexpr float kPasses[] = {0.005f, 0.0017f};
    // Share of the old value kept by the low-pass in each echo loop. A higher tone gives a smaller
    // share and brighter echoes; 3000 at 22050 Hz gives about 0.43.
    const float damp = std::exp(-2 * std::numbers::pi_v<float> * tone / rate);
    // Echoes gather in their own buffer because every comb must read the dry sound, which stays
    // untouched until the final mix.
    std::vector<float> wet(s.size(), 0.0f);
    const std::size_t pre = static_cast<std::size_t>(predelay * rate);
    for (float d : kCombs) {
        const std::size_t n = std::max<std::size_t>(1, static_cast<std::size_t>(d * size * rate));
        // The loss per trip that adds up to a factor of 0.001, or 60 dB, after time seconds. A
        // 0.0297 s delay with a time of 1 keeps about 0.81 per trip, so longer delays lose more
        // each time around.
        const float g = std::pow(0.001f, d * size / time);
        std::vector<float> line(n, 0.0f);
        float low = 0;
        for (std::size_t i = 0, k = 0; i < s.size(); ++i, k = (k + 1) % n) {
            float in = i >= pre ? s[i - pre] : 0.0f;
            // The slot is read before it is overwritten, so it holds what was stored n samples
            // ago. Swapping the two would remove the delay.
            float y = line[k];
            // Filtering inside the loop dulls each echo a little more than the one before, as soft
            // surfaces do.
            low = y * (1 - damp) + low * damp;
            line[k] = in + low * g;
            // A quarter from each of the four combs.
            wet[i] += y * 0.25f;
        }
    }
    // These run one after the other, each reworking the previous result in place. They smear
    // echoes in time while leaving the balance of frequencies alone, which needs the same 0.5 in
    // both the feedback and the subtraction.
    for (float d : kPasses) {
        const std::size_t n = std::max<std::size_t>(1, static_cast<std::size_t>(d * rate));
        std::vector<float> line(n, 0.0f);
        for (std::size_t i = 0, k = 0; i < wet.size(); ++i, k = (k + 1) % n) {
            float b = line[k];
            float x = wet[i] + b * 0.5f;
            line[k] = x;
            wet[i] = b - x * 0.5f;
        }
    }
    for (std::size_t i = 0; i < s.size(); ++i) s[i] += wet[i] * mix;
}

// A layer with "repeat" sounds `count` times, `every` seconds apart, each time nudged by up to
// `jitter` seconds and varied in loudness and pitch, so a flock of calls or a run of creaks is one
// line and no two of them are alike.
void renderRepeated(const Json& lj, const std::string& where, int rate, float clipLength,
                    std::vector<float>& out) {
    // A value that is not an object also goes to renderLayer, which reports it.
    if (!lj.is_object() || !lj.contains("repeat")) return renderLayer(lj, where, rate, clipLength, out);
    const Json& rj = lj["repeat"];
    const std::string rw = where + " repeat";
    onlyKeys(rj, rw, {"count", "every", "jitter", "gainJitter", "pitchJitter"});
    const int count = static_cast<int>(number(rj, rw, "count", 1, 1, 64));
    const float every = number(rj, rw, "every", 1, 0, kMaxLength);
    const float jitter = number(rj, rw, "jitter", 0, 0, kMaxLength);
    const float gainJitter = number(rj, rw, "gainJitter", 0, 0, 1);
    const float pitchJitter = number(rj, rw, "pitchJitter", 0, 0, 0.9f);
    const float seed = number(lj, where, "seed", 1, 0, 1e9f);
    const float start = number(lj, where, "start", 0, 0, clipLength);
    const float gain = number(lj, where, "gain", 1, 0, 8);
    // The dice start from the layer's own seed, so a definition repeats with the same variations
    // each time it is made.
    Noise dice(static_cast<std::uint32_t>(seed) ^ 0x5eedu);
    Json one = lj;
    one.erase("repeat");
    for (int k = 0; k < count; ++k) {
        // The clamp keeps the start within the range renderLayer accepts. With start 0.5 and every
        // 0.4, the third repeat falls at 1.3 s, give or take the jitter.
        const float at = std::clamp(start + k * every + jitter * dice.white(), 0.0f, clipLength);
        const float pitch = 1 + pitchJitter * dice.white();
        // Only ever turns down: a gainJitter of 0.4 gives factors from 0.6 to 1, so gain stays
        // within its allowed range.
        const float loud = 1 - gainJitter * 0.5f * (1 + dice.white());
        // Too little room is left for the shortest length allowed. The skip comes after all three
        // draws, so a dropped repeat does not shift the dice for those after it.
        if (clipLength - at < 0.001f) continue;
        Json each = one;
        each["start"] = at;
        each["seed"] = seed + k;
        each["gain"] = gain * loud;
        // Shortens the repeat to fit the clip, which lets its release finish before the end. A
        // length that is not a number is left for renderLayer to reject.
        if (each.contains("length") && each["length"].is_number())
            each["length"] = std::max(0.001f, std::min(each["length"].get<float>(), clipLength - at));
        // Scaling both ends of a sweep by one factor keeps its shape. The clamp lies inside the
        // limits renderLayer sets for these keys, so jitter cannot push a value into an error.
        // Formants are not shifted.
        for (const char* key : {"frequency", "frequencyEnd", "cutoff", "cutoffEnd"})
            if (each.contains(key) && each[key].is_number())
                each[key] = std::clamp(each[key].get<float>() * pitch, 10.0f, rate * 0.45f);
        renderLayer(each, where + " #" + std::to_string(k), rate, clipLength, out);
    }
}

}  // namespace

// Returns a finished clip or throws; no partly made clip gets out.
std::shared_ptr<AudioClip> synthesizeSound(const Json& j, const std::string& name) {
    const std::string where = "Sound \"" + name + "\"";
    onlyKeys(j, where, {"about", "sampleRate", "length", "peak", "loopCrossfade", "layers", "tail"});
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = static_cast<int>(number(j, where, "sampleRate", 22050, 8000, 96000));
    if (!j.contains("length")) fail(where, "needs a \"length\" in seconds");
    float length = number(j, where, "length", 1, 0.01f, kMaxLength);
    float peak = number(j, where, "peak", 0.9f, 0.01f, 1);
    // At most half the length, so the faded head and the folded end never overlap.
    float crossfade = number(j, where, "loopCrossfade", 0, 0, length / 2);
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
        fail(where, "needs a non-empty \"layers\" array");
    // Starts silent at full size, since layers add into it and take their end from its size.
    clip->samples.assign(static_cast<std::size_t>(length * clip->sampleRate), 0.0f);
    int n = 0;
    for (const Json& lj : j["layers"])
        renderRepeated(lj, where + " layer " + std::to_string(n++), clip->sampleRate, length, clip->samples);
    // Runs before the loop fold, so echoes still ringing at the end carry over the seam into the
    // start.
    if (j.contains("tail")) addTail(j["tail"], where + " tail", clip->sampleRate, clip->samples);

    // A loop folds its tail over its head so the seam does not click. The fade keeps the power
    // even, since what crosses it is mostly noise: a straight line would dip in the middle.
    auto& s = clip->samples;
    // The fold shortens the clip by the crossfade: 2 s at 22050 Hz with a 0.5 s crossfade is 44100
    // samples, of which 11025 are folded and 33075 remain.
    std::size_t m = static_cast<std::size_t>(crossfade * clip->sampleRate);
    if (m > 0 && m < s.size()) {
        std::size_t tail = s.size() - m;
        for (std::size_t i = 0; i < m; ++i) {
            // At i = 0 the head is silent and the folded part full, so the first sample is the one
            // that followed the new last sample. The squares of sine and cosine add up to 1, which
            // holds the power level.
            float a = 0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / m;
            s[i] = s[i] * std::sin(a) + s[tail + i] * std::cos(a);
        }
        s.resize(tail);
    }
    // The loudest sample ends up at peak, so layer gains matter only relative to each other. A
    // silent clip is left alone, as it would divide by zero.
    float maxAbs = 0;
    for (float v : s) maxAbs = std::max(maxAbs, std::abs(v));
    if (maxAbs > 0)
        for (float& v : s) v *= peak / maxAbs;
    return clip;
}

namespace {

std::string readDefinition(const std::string& path, const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SoundDefinitionError("Sound \"" + name + "\": cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::shared_ptr<AudioClip> synthesizeText(const std::string& text, const std::string& path,
                                          const std::string& name) {
    // Parsing without exceptions, and with comments allowed, yields a discarded value on bad text,
    // so the error can name the sound and its path.
    Json j = Json::parse(text, nullptr, false, true);
    if (j.is_discarded())
        throw SoundDefinitionError("Sound \"" + name + "\": " + path + " is not valid JSON");
    return synthesizeSound(j, name);
}

}  // namespace

std::shared_ptr<AudioClip> synthesizeSoundFile(const std::string& path, const std::string& name) {
    return synthesizeText(readDefinition(path, name), path, name);
}

// The file is read on every call and compared with the text the clip was made from, so an edited
// definition is made anew while an unchanged one costs only the read. The name is part of the key
// because the clip carries it.
ClipRef sharedSoundFile(const std::string& path, const std::string& name) {
    const std::string text = readDefinition(path, name);
    static std::mutex lock;
    static std::map<std::pair<std::string, std::string>, std::pair<std::string, ClipRef>> made;
    // Held through synthesis, so threads asking for the same sound make it once; requests for
    // other sounds wait too.
    std::lock_guard<std::mutex> hold(lock);
    // A new key starts with a null clip, which marks it as not yet made.
    auto& [source, clip] = made[{path, name}];
    if (!clip || source != text) {
        // The text is stored only after synthesis succeeds. If it throws, the entry keeps its old
        // pair and the next call tries again.
        clip = synthesizeText(text, path, name);
        source = text;
    }
    return clip;
}

}  // namespace gs
