// The nine choice sounds, synthesised: 22050 Hz, 16-bit mono PCM WAV files.
#pragma once
#include <string>
#include <vector>

struct SoundRecipe {
    const char* file;   // inside data/sounds/
    std::vector<double> (*make)();
};
const std::vector<SoundRecipe>& ChoiceSounds();

constexpr int kSampleRate = 22050;
// Scales the samples to the given peak (below full scale) and writes the file.
bool WriteWav(const std::string& path, std::vector<double> samples, double peak = 0.7);
