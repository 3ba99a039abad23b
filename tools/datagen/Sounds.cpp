// The sound effects as tables of layers: each layer is a tone or a noise
// with a pitch sweep, an attack, an exponential decay and a short fade at
// its end (a layer cut off mid-level clicks), and a two-pole low-pass
// filter whose cutoff sweeps too (one pole leaves a square wave buzzing). Every sound is mixed in doubles, scaled
// to one peak level (so that a handful playing together stays below
// clipping), faded out at its end (no click) and rounded to 16 bits.
#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

/// Peak of every sound, as a fraction of full scale.
constexpr double kPeak = 0.3;
/// Length of the fade at the end of every sound, seconds.
constexpr double kFadeSeconds = 0.006;

enum class Wave
{
    sine,      ///< pure tone
    triangle,  ///< soft, hollow tone
    square,    ///< buzzing tone; meant to be filtered
    noise,     ///< white noise; meant to be filtered
};

/// One voice of a sound.
struct Layer
{
    Wave wave;        ///< what sounds
    double start;     ///< start, seconds into the sound
    double length;    ///< seconds from start to silence
    double fromHz;    ///< pitch at the start (noise: ignored)
    double toHz;      ///< pitch at the end, swept exponentially
    double attack;    ///< seconds of linear rise
    double decay;     ///< seconds for the level to fall to 1/e after the attack
    double gain;      ///< level before the final scaling
    double fromCut;   ///< low-pass cutoff at the start, Hz; 0: no filter
    double toCut;     ///< low-pass cutoff at the end, Hz
};

struct SoundRecipe
{
    const char* file;                ///< file name below data/sounds
    std::vector<Layer> layers;       ///< mixed together
};

// Short notes for the interface (buttons, selections, orders), noise with
// low tones for the battle, and little tunes for the mission's moments.
// Pitches are kept in a friendly range, and no sound lasts beyond a second.
const SoundRecipe kRecipes[] = {
    {"click.wav",
     {{Wave::triangle, 0.0, 0.045, 1760, 1500, 0.001, 0.012, 1.0, 0, 0},
      {Wave::noise, 0.0, 0.012, 0, 0, 0.0005, 0.003, 0.3, 5000, 2000}}},
    {"tankcreated.wav",
     {{Wave::square, 0.0, 0.42, 70, 110, 0.03, 0.25, 0.8, 500, 900},
      {Wave::noise, 0.0, 0.42, 0, 0, 0.04, 0.2, 0.5, 300, 600},
      {Wave::triangle, 0.16, 0.2, 440, 440, 0.005, 0.08, 0.45, 0, 0},
      {Wave::triangle, 0.26, 0.2, 660, 660, 0.005, 0.08, 0.45, 0, 0}}},
    {"boatcreated.wav",
     {{Wave::square, 0.0, 0.55, 175, 175, 0.06, 0.45, 0.7, 700, 500},
      {Wave::sine, 0.0, 0.55, 262, 262, 0.06, 0.45, 0.5, 0, 0},
      {Wave::noise, 0.0, 0.3, 0, 0, 0.1, 0.15, 0.2, 900, 400}}},
    {"tankselected.wav",
     {{Wave::triangle, 0.0, 0.09, 392, 392, 0.004, 0.05, 1.0, 0, 0},
      {Wave::triangle, 0.08, 0.12, 587, 587, 0.004, 0.06, 1.0, 0, 0},
      {Wave::noise, 0.0, 0.15, 0, 0, 0.01, 0.06, 0.25, 400, 300}}},
    {"boatselected.wav",
     {{Wave::sine, 0.0, 0.1, 523, 523, 0.006, 0.06, 1.0, 0, 0},
      {Wave::sine, 0.09, 0.16, 392, 392, 0.006, 0.08, 1.0, 0, 0},
      {Wave::triangle, 0.0, 0.25, 196, 196, 0.02, 0.1, 0.3, 0, 0}}},
    {"ordermove.wav",
     {{Wave::triangle, 0.0, 0.07, 659, 659, 0.003, 0.04, 1.0, 0, 0},
      {Wave::triangle, 0.065, 0.1, 880, 880, 0.003, 0.05, 1.0, 0, 0}}},
    {"orderattack.wav",
     {{Wave::triangle, 0.0, 0.07, 330, 330, 0.003, 0.04, 1.0, 0, 0},
      {Wave::triangle, 0.075, 0.07, 330, 330, 0.003, 0.04, 1.0, 0, 0},
      {Wave::square, 0.15, 0.12, 494, 494, 0.003, 0.06, 0.5, 1200, 900}}},
    {"orderstop.wav",
     {{Wave::triangle, 0.0, 0.15, 587, 392, 0.003, 0.07, 1.0, 0, 0},
      {Wave::sine, 0.0, 0.15, 294, 196, 0.003, 0.07, 0.4, 0, 0}}},
    {"shot.wav",
     {{Wave::noise, 0.0, 0.2, 0, 0, 0.001, 0.045, 1.0, 3500, 600},
      {Wave::sine, 0.0, 0.2, 150, 45, 0.001, 0.07, 0.9, 0, 0}}},
    {"hit.wav",
     {{Wave::sine, 0.0, 0.22, 910, 900, 0.001, 0.05, 0.6, 0, 0},
      {Wave::sine, 0.0, 0.22, 1370, 1360, 0.001, 0.04, 0.45, 0, 0},
      {Wave::sine, 0.0, 0.22, 2130, 2110, 0.001, 0.03, 0.3, 0, 0},
      {Wave::noise, 0.0, 0.08, 0, 0, 0.001, 0.015, 0.7, 6000, 2500}}},
    {"tankdestroyed.wav",
     {{Wave::noise, 0.0, 0.8, 0, 0, 0.004, 0.25, 1.0, 1400, 150},
      {Wave::sine, 0.0, 0.8, 90, 30, 0.004, 0.3, 0.8, 0, 0},
      {Wave::noise, 0.12, 0.4, 0, 0, 0.003, 0.1, 0.5, 2500, 400}}},
    {"boatdestroyed.wav",
     {{Wave::noise, 0.0, 0.8, 0, 0, 0.004, 0.22, 0.9, 1100, 200},
      {Wave::sine, 0.05, 0.75, 420, 90, 0.01, 0.3, 0.45, 0, 0},
      {Wave::noise, 0.3, 0.5, 0, 0, 0.05, 0.2, 0.4, 500, 250}}},
    {"briefing.wav",
     {{Wave::triangle, 0.0, 0.2, 523, 523, 0.005, 0.1, 1.0, 0, 0},
      {Wave::triangle, 0.14, 0.2, 659, 659, 0.005, 0.1, 1.0, 0, 0},
      {Wave::triangle, 0.28, 0.3, 784, 784, 0.005, 0.15, 1.0, 0, 0}}},
    {"victory.wav",
     {{Wave::triangle, 0.0, 0.16, 523, 523, 0.005, 0.09, 1.0, 0, 0},
      {Wave::triangle, 0.12, 0.16, 659, 659, 0.005, 0.09, 1.0, 0, 0},
      {Wave::triangle, 0.24, 0.16, 784, 784, 0.005, 0.09, 1.0, 0, 0},
      {Wave::triangle, 0.36, 0.6, 1047, 1047, 0.005, 0.3, 1.0, 0, 0},
      {Wave::sine, 0.36, 0.6, 523, 523, 0.01, 0.3, 0.5, 0, 0}}},
    {"defeat.wav",
     {{Wave::triangle, 0.0, 0.25, 392, 392, 0.008, 0.15, 1.0, 0, 0},
      {Wave::triangle, 0.22, 0.25, 311, 311, 0.008, 0.15, 1.0, 0, 0},
      {Wave::triangle, 0.44, 0.5, 262, 247, 0.008, 0.3, 1.0, 0, 0},
      {Wave::sine, 0.44, 0.5, 131, 123, 0.02, 0.3, 0.6, 0, 0}}},
};

/// A small generator of its own, so that the noise is the same on every
/// machine and every run.
class CNoise
{
public:
    explicit CNoise(std::uint32_t seed) : state(seed) {}
    /// The next value, in [-1, 1).
    double Next()
    {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 23) - 1.0;
    }

private:
    std::uint32_t state;  ///< the generator's whole state
};

double WaveAt(Wave wave, double phase, CNoise& noise)
{
    const double cycle = phase - std::floor(phase);
    switch (wave) {
    case Wave::sine: return std::sin(2.0 * std::numbers::pi * cycle);
    case Wave::triangle: return cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle;
    case Wave::square: return cycle < 0.5 ? 1.0 : -1.0;
    case Wave::noise: return noise.Next();
    }
    return 0.0;
}

/// value swept from a to b exponentially as t goes from 0 to 1.
double Sweep(double a, double b, double t)
{
    return a * std::pow(b / a, t);
}

void AddLayer(const Layer& layer, std::uint32_t seed, std::vector<double>& mix)
{
    CNoise noise(seed);
    const int first = int(std::lround(layer.start * kSoundRate));
    const int frames = int(std::lround(layer.length * kSoundRate));
    const int fade = std::min(frames, int(kFadeSeconds * kSoundRate));
    double phase = 0.0;
    double filtered[2] = {0.0, 0.0};
    for (int i = 0; i < frames && first + i < int(mix.size()); ++i) {
        const double t = double(i) / kSoundRate;
        const double along = double(i) / frames;
        double value = WaveAt(layer.wave, phase, noise);
        if (layer.wave != Wave::noise) phase += Sweep(layer.fromHz, layer.toHz, along) / kSoundRate;
        if (layer.fromCut > 0) {
            // Two one-pole low-passes in a row: the share of the new value
            // follows the cutoff.
            const double cut = Sweep(layer.fromCut, layer.toCut, along);
            const double share = 1.0 - std::exp(-2.0 * std::numbers::pi * cut / kSoundRate);
            for (double& pole : filtered) {
                pole += share * (value - pole);
                value = pole;
            }
        }
        double level = t < layer.attack ? t / layer.attack : std::exp(-(t - layer.attack) / layer.decay);
        if (frames - i <= fade) level *= double(frames - i - 1) / fade;
        mix[std::size_t(first + i)] += layer.gain * level * value;
    }
}

}  // namespace

std::span<const char* const> SoundFileNames()
{
    static const std::vector<const char*> names = [] {
        std::vector<const char*> list;
        for (const SoundRecipe& recipe : kRecipes) list.push_back(recipe.file);
        return list;
    }();
    return names;
}

SoundEffect MakeSound(const std::string& file)
{
    const auto recipe = std::find_if(std::begin(kRecipes), std::end(kRecipes),
                                     [&file](const SoundRecipe& r) { return file == r.file; });
    if (recipe == std::end(kRecipes)) return {"", {}};

    double end = 0.0;
    for (const Layer& layer : recipe->layers) end = std::max(end, layer.start + layer.length);
    std::vector<double> mix(std::size_t(std::lround(end * kSoundRate)), 0.0);
    std::uint32_t seed = 1;
    for (const Layer& layer : recipe->layers) AddLayer(layer, seed++, mix);

    double peak = 0.0;
    for (double value : mix) peak = std::max(peak, std::fabs(value));
    const double scale = peak > 0.0 ? kPeak / peak : 0.0;
    const std::size_t fade = std::min(mix.size(), std::size_t(kFadeSeconds * kSoundRate));
    SoundEffect sound{recipe->file, std::vector<std::int16_t>(mix.size())};
    for (std::size_t i = 0; i < mix.size(); ++i) {
        double value = mix[i] * scale;
        const std::size_t left = mix.size() - i;
        if (left <= fade) value *= double(left - 1) / double(fade);
        sound.samples[i] = std::int16_t(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
    }
    return sound;
}

std::vector<std::uint8_t> WavBytes(const std::vector<std::int16_t>& samples)
{
    constexpr std::uint32_t kChannels = 1;
    constexpr std::uint32_t kBytesPerSample = 2;
    const std::uint32_t dataBytes = std::uint32_t(samples.size()) * kBytesPerSample;
    std::vector<std::uint8_t> bytes;
    auto text = [&bytes](const char* four) {
        for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(four[i]));
    };
    auto u32 = [&bytes](std::uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(std::uint8_t(v >> shift));
    };
    auto u16 = [&bytes](std::uint32_t v) {
        bytes.push_back(std::uint8_t(v));
        bytes.push_back(std::uint8_t(v >> 8));
    };
    text("RIFF");
    u32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(kChannels);
    u32(kSoundRate);
    u32(kSoundRate * kChannels * kBytesPerSample);
    u16(kChannels * kBytesPerSample);
    u16(kBytesPerSample * 8);
    text("data");
    u32(dataBytes);
    for (std::int16_t sample : samples) u16(std::uint16_t(sample));
    return bytes;
}
