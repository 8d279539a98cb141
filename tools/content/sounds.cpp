// Short, gentle sounds built from sines, sweeps and filtered noise, each with
// an attack-decay envelope so nothing clicks.
#include "sounds.h"
#include "platform/file_path.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {
constexpr double kPi = 3.14159265358979323846;

// The buffer fixes the sound's total length. The makers below add into it and stop at its end, so
// a longer tone is cut off.
std::vector<double> Silence(double seconds) { return std::vector<double>(size_t(seconds * kSampleRate), 0.0); }

// Rises in a straight line to 1, then falls as a square: halfway through the decay the level is
// 0.25. The small minimum prevents a division by zero when length equals attack.
double Envelope(double t, double attack, double length) {
    if (t < attack) return t / attack;
    double d = (t - attack) / std::max(1e-6, length - attack);
    return d >= 1 ? 0 : std::pow(1 - d, 2.0);
}

// Adds a tone whose frequency glides from f0 to f1 (exponentially), starting at 'at'.
void Glide(std::vector<double>& s, double at, double length, double f0, double f1, double amp,
           double vibrato = 0, double harmonics = 0) {
    // The phase is summed sample by sample because the frequency keeps changing; computing it from
    // t and the current frequency would bend the pitch wrongly.
    double phase = 0;
    size_t start = size_t(at * kSampleRate), n = size_t(length * kSampleRate);
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        double t = double(i) / kSampleRate;
        // Equal times give equal pitch ratios: a glide from 500 to 2000 passes 1000 at the halfway
        // point. Both frequencies must be above 0. A vibrato of 0.06 sways the pitch by 6 percent,
        // nine times a second.
        double f = f0 * std::pow(f1 / f0, t / length) * (1 + vibrato * std::sin(2 * kPi * 9 * t));
        phase += 2 * kPi * f / kSampleRate;
        double v = std::sin(phase) + harmonics * std::sin(3 * phase) / 3 + harmonics * std::sin(5 * phase) / 5;
        s[start + i] += amp * Envelope(t, 0.006, length) * v;
    }
}

// A bell-like tone: a few inharmonic partials decaying at different speeds.
void Bell(std::vector<double>& s, double at, double f, double amp, double length) {
    const double ratios[] = {1.0, 2.01, 2.76, 4.07};
    const double levels[] = {1.0, 0.5, 0.3, 0.15};
    size_t start = size_t(at * kSampleRate), n = size_t(length * kSampleRate);
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        double t = double(i) / kSampleRate, v = 0;
        // Higher partials die faster: after half a second the first is at 0.22 of its level and
        // the fourth at about 0.002.
        for (int k = 0; k < 4; ++k)
            v += levels[k] * std::exp(-t * (3 + 3 * k)) * std::sin(2 * kPi * f * ratios[k] * t);
        // The 3 ms ramp softens the start. The last factor brings the tone to 0 at its length,
        // which the exponential decay alone would not reach.
        s[start + i] += amp * std::min(1.0, t / 0.003) * v * (1 - t / length);
    }
}

// Low-passed noise with an envelope: swishes and puffs.
void Noise(std::vector<double>& s, double at, double length, double smooth, double amp, uint32_t seed) {
    size_t start = size_t(at * kSampleRate), n = size_t(length * kSampleRate);
    double y = 0;
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        // Unsigned arithmetic wraps by definition, so a given seed yields the same noise on each
        // run.
        seed = seed * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, as the low bits of such a generator repeat quickly, and maps
        // them to -1 up to just below 1.
        double x = double(seed >> 8) / double(1u << 23) - 1.0;
        // Moves y part of the way to the new value. A small smooth such as 0.08 gives duller noise
        // than 0.3, and also quieter noise.
        y += (x - y) * smooth;
        double t = double(i) / kSampleRate;
        s[start + i] += amp * y * std::sin(kPi * t / length);
    }
}

std::vector<double> Character() {   // a springy boing
    auto s = Silence(0.55);
    Glide(s, 0, 0.55, 320, 140, 1.0, 0.06);
    return s;
}
std::vector<double> Eyes() {        // two quick blinks
    auto s = Silence(0.3);
    // The first blink ends at 0.09 s and the second starts at 0.13 s; the gap keeps them apart.
    Glide(s, 0.0, 0.09, 1250, 1500, 0.8);
    Glide(s, 0.13, 0.12, 1500, 1900, 0.8);
    return s;
}
std::vector<double> Ears() {        // a floppy wobble
    auto s = Silence(0.5);
    Glide(s, 0, 0.5, 220, 200, 1.0, 0.18, 0.3);
    return s;
}
std::vector<double> Nose() {        // a soft honk
    auto s = Silence(0.35);
    Glide(s, 0, 0.35, 330, 300, 0.9, 0.02, 0.9);
    return s;
}
std::vector<double> Mouth() {       // a pop
    auto s = Silence(0.22);
    Glide(s, 0, 0.16, 300, 900, 1.0);
    Noise(s, 0, 0.05, 0.3, 0.25, 7u);
    return s;
}
std::vector<double> Eyebrows() {    // a rising zip
    auto s = Silence(0.3);
    Glide(s, 0, 0.28, 500, 2000, 0.8, 0.0, 0.2);
    return s;
}
std::vector<double> Moustache() {   // a brush swish
    auto s = Silence(0.45);
    Noise(s, 0, 0.45, 0.08, 1.0, 99u);
    Glide(s, 0.05, 0.3, 700, 500, 0.15);
    return s;
}
std::vector<double> Feet() {        // two light steps
    auto s = Silence(0.42);
    Glide(s, 0.0, 0.14, 160, 90, 1.0);
    Noise(s, 0.0, 0.05, 0.2, 0.2, 3u);
    Glide(s, 0.2, 0.16, 180, 95, 1.0);
    Noise(s, 0.2, 0.05, 0.2, 0.2, 5u);
    return s;
}
std::vector<double> Hat() {         // a two-note chime
    auto s = Silence(0.9);
    // The two notes overlap and end at 0.85 s and 0.87 s, inside the 0.9 s buffer, so neither is
    // cut.
    Bell(s, 0.0, 880, 0.8, 0.85);
    Bell(s, 0.12, 1318.5, 0.6, 0.75);
    return s;
}

// Writes the low byte first whatever the machine's own order, as WAV requires: 0x1234 becomes 34
// 12. Bits above 16 are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// Copies exactly four characters without a terminator, which is why the "fmt " tag needs its
// trailing space.
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

const std::vector<SoundRecipe>& ChoiceSounds() {
    // Built on the first call and kept, so the returned reference stays valid. The entries hold
    // functions, and samples are made only when one is called.
    static const std::vector<SoundRecipe> sounds = {
        {"character.wav", Character}, {"eyes.wav", Eyes},         {"ears.wav", Ears},
        {"nose.wav", Nose},           {"mouth.wav", Mouth},       {"eyebrows.wav", Eyebrows},
        {"moustache.wav", Moustache}, {"feet.wav", Feet},         {"hat.wav", Hat},
    };
    return sounds;
}

bool WriteWav(const std::string& path, std::vector<double> samples, double peak) {
    double top = 0;
    for (double v : samples) top = std::max(top, std::fabs(v));
    // Scales the loudest sample to peak, so the amplitudes used above matter only relative to each
    // other within a sound. Pure silence gets gain 0 instead of a division by zero.
    double gain = top > 0 ? peak / top : 0;
    std::vector<uint8_t> data;
    for (double v : samples) {
        long q = std::lround(v * gain * 32767.0);
        // The clamp keeps a peak above 1 from wrapping round to the opposite sign.
        Put16(data, uint16_t(int16_t(std::clamp(q, -32767L, 32767L))));
    }
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // Counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and 8 of the data
    // chunk's header, then the samples.
    Put32(out, uint32_t(36 + data.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);                      // PCM
    Put16(out, 1);                      // mono
    Put32(out, kSampleRate);
    Put32(out, kSampleRate * 2);        // bytes per second
    Put16(out, 2);                      // block align
    Put16(out, 16);                     // bits
    PutTag(out, "data");
    Put32(out, uint32_t(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    FILE* f = OpenFile(path, "wb");
    if (!f) return false;
    bool ok = fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, since buffered data may fail to reach the disk only then.
    return fclose(f) == 0 && ok;
}
