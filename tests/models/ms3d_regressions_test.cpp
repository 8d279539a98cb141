// Replays every fuzz regression input and seed through the reader, the
// skeleton and the skinning: each loads (with finite positions) or fails
// cleanly with a reason, nothing crashes.
#include "models/ms3d_model.h"
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Feeds saved fuzz files through the whole model path: read from memory, build the skeleton, pose,
// skin, then check the triangle indices. FuzzInputs collects the regression and corpus files of
// both fuzz targets, and the test takes a fresh model for each file, so no state passes from one
// input to the next.
std::vector<fs::path> FuzzInputs() {
    std::vector<fs::path> files;
    const fs::path root = fs::path(GIMBLY_SOURCE_DIR) / "tools" / "fuzz";
    for (const char* kind : {"regressions", "corpus"}) {
        for (const char* target : {"fuzz_ms3d", "fuzz_skeleton"}) {
            std::error_code ec;
            // With the error code a missing folder adds no files instead of throwing; the size
            // check in the test notices when too few are left.
            for (const auto& e : fs::directory_iterator(root / kind / target, ec))
                if (e.is_regular_file()) files.push_back(e.path());
        }
    }
    return files;
}

TEST(Ms3dRegressions, EveryInputLoadsOrFailsCleanly) {
    std::vector<fs::path> files = FuzzInputs();
    ASSERT_GE(files.size(), 5u) << "the fuzz inputs are missing";
    int loaded = 0, refused = 0;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        msModel m;
        if (!m.ReadFromMemory(bytes.data(), bytes.size())) {
            ++refused;
            EXPECT_TRUE(m.vertices.empty() && m.joints.empty()) << file;
            EXPECT_FALSE(m.error.empty()) << file << ": a refusal says why";
            continue;
        }
        ++loaded;
        for (const msVertex& v : m.vertices)
            for (float c : v.position) EXPECT_TRUE(std::isfinite(c)) << file;
        m.BuildSkeleton();
        // The skinned results are not compared: these frames, NaN and infinity included, only have
        // to run through.
        for (float frame : {-1.0f, 0.0f, 1.5f, float(NAN), float(INFINITY)}) {
            m.PoseAtFrame(frame);
            for (const msVertex& v : m.vertices) {
                float p[3], n[3];
                const float up[3] = {0, 1, 0};
                m.SkinPosition(v, p);
                m.SkinNormal(v, up, n);
            }
        }
        for (const msTriangle& t : m.triangles)
            for (uint16_t i : t.vertexIndices) EXPECT_LT(i, m.vertices.size()) << file;
    }
    // Both outcomes must occur, or a reader that refused everything would pass without the
    // skeleton ever being run.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
