// The random seed: the clocks in nanoseconds and the process ID, mixed so that
// seeds taken a nanosecond or one process ID apart share no pattern.
#include "platform/random_seed.h"
#include <chrono>
#include <unistd.h>

namespace {

// SplitMix64's finaliser: a bijection that spreads each input bit over the word.
uint64_t Spread(uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

uint64_t Nanoseconds(std::chrono::nanoseconds t) { return static_cast<uint64_t>(t.count()); }

}  // namespace

unsigned MixRandomSeed(uint64_t clockTicks, uint64_t processId) {
    const uint64_t mixed = Spread(clockTicks ^ Spread(processId + 0x9E3779B97F4A7C15ull));
    return static_cast<unsigned>(mixed ^ (mixed >> 32));
}

unsigned NewRandomSeed() {
    // The wall clock tells machines apart, the monotonic one adds what it lacks in resolution.
    const uint64_t wall = Nanoseconds(std::chrono::system_clock::now().time_since_epoch());
    const uint64_t steady = Nanoseconds(std::chrono::steady_clock::now().time_since_epoch());
    return MixRandomSeed(wall ^ Spread(steady), static_cast<uint64_t>(getpid()));
}
