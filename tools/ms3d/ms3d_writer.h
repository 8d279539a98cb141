// Writes an msModel as an MS3D revision 4 file: the loader's mirror, used by
// the tests and the content tools (never by the program itself).
#pragma once
#include "models/ms3d_model.h"
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct Ms3dWriteOptions {
    int32_t version = 4;
    // Key times are frames in memory; the file stores seconds (time / rate).
    // Set to write the stored times untouched.
    bool keyTimesAsStored = false;
    // The optional trailing sections, in file order. A section that is off
    // ends the file there (later sections are not written either).
    bool comments = true;
    int32_t commentSubVersion = 1;
    bool vertexWeights = true;
    int32_t vertexWeightSubVersion = 2;
    bool jointColours = true;
    bool modelExtras = true;
    // Extra comment entries written as they stand (index, text), for
    // exercising the reader's index checks.
    std::vector<std::pair<int32_t, std::string>> extraGroupComments;
};

std::vector<uint8_t> WriteMs3d(const msModel& model, const Ms3dWriteOptions& options = {});
bool WriteMs3dFile(const std::string& path, const msModel& model,
                   const Ms3dWriteOptions& options = {});
