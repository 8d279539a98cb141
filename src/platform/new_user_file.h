// Files the user makes that never replace another one: a dated name in a
// user folder, with -2, -3, ... added when the name is taken.
#pragma once
#include <cstdint>
#include <string>

// "20261221-143005": the local date and time of a wall-clock instant (ms since 1970).
std::string DateTimeStamp(int64_t epochMs);

// Writes the bytes whole and synced (as WriteFileAtomically does) under a
// name no file in the user folder `folder` has yet: stem.extension, else
// stem-2.extension, stem-3.extension, ...; then syncs the folder. The stem is
// made safe first (SafeFileName). `path` is the file written. False with
// `error` set, and nothing left behind.
bool WriteNewUserFile(const std::string& folder, const std::string& stem,
                      const std::string& extension, const std::string& bytes, std::string& path,
                      std::string& error);
