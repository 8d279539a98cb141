// The seed of the C library's random numbers: different for every process,
// even for copies of the program started in the same second.
#pragma once
#include <cstdint>

// A seed from a high-resolution clock mixed with this process's ID.
unsigned NewRandomSeed();
// The mix itself: every bit of either input reaches every bit of the seed.
unsigned MixRandomSeed(uint64_t clockTicks, uint64_t processId);
