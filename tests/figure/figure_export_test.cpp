// Figure export: the exported file, read back with the tests' own glTF
// reader, puts every triangle corner where the figure's placement puts it
// (in the drawn frame and through the animation), parts follow the joint
// they sit on, materials and textures carry over, and bad figures fail.
#include <gtest/gtest.h>
#include "support/ms3d_fixtures.h"
#include "figure/figure_export.h"
#include "game/catalogue.h"
#include "figure/figure_textures.h"
#include "support/fixture_catalogue.h"
#include "support/glb_reader.h"
#include "support/gl_env.h"
#include "support/image_files.h"
#include <allegro.h>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Exports figures to glTF in memory, parses the bytes back and compares the result with what the
// program itself would draw. A test loads catalogues, either the default ones or a small set
// written to a temporary folder, sets the mode, frame and player, and then exports. CompareCorners
// afterwards places the same figure again from the same game data, so nothing that affects
// placement may change between the export and the comparison. The remaining tests look into the
// file's JSON and binary data, or check the message and the untouched output of an export that
// fails.
constexpr double kTolerance = 1e-4;  // program units

// The program's coordinates from glTF's: metres to centimetres, the half turn undone.
glb::Vec ToProgram(const glb::Vec& p) { return {-p[0] * 100.0, p[1] * 100.0, -p[2] * 100.0}; }

// The flag makes repeated calls harmless, since every LoadFrom comes through here and the exit
// handler should be registered once. SYSTEM_NONE lets Allegro run without a screen; with no screen
// mode to set the colour depth, it is given by hand.
void StartAllegro() {
    static bool started = false;
    if (started) return;
    started = true;
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(32);
}

// Owns the loaded game data and unloads it on destruction. It is handed around by unique_ptr, so
// the unloading happens once, when the test lets go of it.
struct Loaded {
    std::string folder;  // the catalogues' paths are relative to it
    GameData game;
    ~Loaded() { UnloadAllCatalogues(game); }
    // Gives the exporter a way to find a model's pictures from the path the model was loaded from.
    // That path is relative to the folder, so the source has to be used while the working
    // directory is that folder, as Export arranges.
    TextureSource Textures() {
        return FileTextureSource([](const ModelResource& model) { return model.sourcePath; });
    }
};

// The catalogues in `folder` (data/ below it), read as the export tool reads them.
std::unique_ptr<Loaded> LoadFrom(const std::string& folder) {
    StartAllegro();
    // The working directory is changed just for the length of this function, because the
    // catalogues name their files relative to the folder. Export has to change into it again.
    fixture::ScopedChdir cd(folder);
    auto loaded = std::make_unique<Loaded>();
    loaded->folder = folder;
    CatalogueOptions withoutDisplay;
    withoutDisplay.display = false;
    // A failed load is recorded here with the loader's own message, and the null result lets the
    // caller's ASSERT_TRUE stop the test before it touches the game.
    if (!LoadAllCatalogues(loaded->game, withoutDisplay)) {
        ADD_FAILURE() << loaded->game.loadError;
        return nullptr;
    }
    return loaded;
}

// Returns false with the failure already recorded, so callers need no message of their own. On
// success the file holds the parsed export; the summary is optional and may be null.
bool Export(Loaded& loaded, const PlayerInfo& player, glb::File& file, ExportSummary* summary = nullptr) {
    fixture::ScopedChdir cd(loaded.folder);
    std::string bytes, error;
    if (!ExportFigure(loaded.game, player, loaded.Textures(), bytes, error, summary)) {
        ADD_FAILURE() << error;
        return false;
    }
    if (!file.Parse(bytes)) {
        ADD_FAILURE() << file.error;
        return false;
    }
    // Every file the tests export keeps glTF's rules of alignment, numbers and weights.
    EXPECT_EQ(file.Problems(), std::vector<std::string>());
    return true;
}

// The node carrying each mesh.
std::vector<int> MeshNodes(const glb::File& file) {
    // A mesh that no node carries keeps -1. Slots are in mesh order, which lets CompareCorners
    // walk placed models and meshes side by side.
    std::vector<int> nodes(file.json["meshes"].size(), -1);
    for (size_t n = 0; n < file.json["nodes"].size(); ++n)
        if (file.json["nodes"][n].contains("mesh")) nodes[file.json["nodes"][n]["mesh"].get<size_t>()] = static_cast<int>(n);
    return nodes;
}

// Every triangle corner of every placed model (or the body's alone), drawn
// at `frame` of each animated model (the drawn frame when -2), against the
// file's world positions for the same corners. Returns the corners compared.
int CompareCorners(const GameData& game, const PlayerInfo& player, const glb::File& file,
                   const std::vector<glb::Mat>& world, int frame = -2, bool bodyOnly = false) {
    // The placement is worked out afresh from the game and the player, independently of the
    // exporter. Mode, scale and current frame must therefore still be what they were when the file
    // was written.
    const FigurePlacement placement = PlaceFigure(game, player, 0, 0, 0);
    const std::vector<int> meshNodes = MeshNodes(file);
    size_t mesh = 0;
    int compared = 0;
    double worst = 0.0;
    for (const PlacedModel& placed : placement.models) {
        msModel& model = *placed.model->model;
        // A model without triangles has no mesh in the file. Skipping it before the mesh counter
        // moves keeps later models matched with their own meshes.
        if (model.triangles.empty()) continue;
        EXPECT_LT(mesh, meshNodes.size());
        if (mesh >= meshNodes.size()) return compared;
        const int node = meshNodes[mesh++];
        // Posing changes the model inside the game data, which the next export reads as well, so
        // its time is remembered here and put back after the corners are compared.
        const float saved = model.currentTime;
        // -2 stands for the frame the program would draw now, as DrawnFrame works it out; other
        // values are taken as frame numbers.
        if (placed.model->animated) model.PoseAtFrame(static_cast<float>(frame == -2 ? DrawnFrame(*placed.model) : frame));
        // Counts primitives written, not groups: a group without triangles gets no primitive, so
        // its index must not be used up.
        int primitive = 0;
        for (const msGroup& group : model.groups) {
            if (group.triangleIndices.empty()) continue;
            const std::vector<glb::Vec> positions = file.Positions(node, primitive, world);
            const std::vector<double> indices =
                file.Read(file.json["meshes"][file.json["nodes"][node]["mesh"].get<int>()]["primitives"][primitive]["indices"]);
            ++primitive;
            // This expectation does not stop the function, so the loop below also checks the index
            // count and cannot read past a list that is too short.
            EXPECT_EQ(indices.size(), group.triangleIndices.size() * 3);
            for (size_t t = 0; t < group.triangleIndices.size() && t * 3 + 2 < indices.size(); ++t)
                for (int k = 0; k < 3; ++k) {
                    const msTriangle& tri = model.triangles[group.triangleIndices[t]];
                    float skinned[3];
                    // Two steps give the drawn corner: the joints move the vertex within the
                    // model, then the placement matrix moves the model into the figure. The
                    // exported corner is brought back to program units before the two are
                    // compared.
                    model.SkinPosition(model.vertices[tri.vertexIndices[k]], skinned);
                    const double local[3] = {skinned[0], skinned[1], skinned[2]};
                    double drawn[3];
                    TransformPoint(placed.matrix, local, drawn);
                    const glb::Vec exported = ToProgram(positions[static_cast<size_t>(indices[t * 3 + k])]);
                    // Keeps the largest difference along a single axis over the whole figure, so
                    // that one expectation at the end covers thousands of corners.
                    for (int a = 0; a < 3; ++a) worst = std::max(worst, std::fabs(exported[a] - drawn[a]));
                    ++compared;
                }
        }
        if (placed.model->animated) model.PoseAtFrame(saved);
        // The body is the first model placed, so stopping after one model compares the body alone.
        // Callers ask for this when parts have moved with a joint, because the placement knows
        // them just where they are drawn.
        if (bodyOnly) break;
    }
    // A mesh left over would be one that no placed model accounts for. The check makes sense only
    // when the walk was not cut short after the body.
    if (!bodyOnly) {
        EXPECT_EQ(mesh, meshNodes.size());
    }
    EXPECT_LT(worst, kTolerance) << "largest difference over " << compared << " corners";
    // The count lets a caller insist that a real number of corners was compared, since a
    // comparison of nothing would also show no difference.
    return compared;
}

// The first body wearing the first hat and nothing else.
PlayerInfo HatOnly() {
    PlayerInfo player;
    // -1 means no part of that category; the body is chosen separately by bodyIndex, which keeps
    // its default.
    for (int32_t& p : player.partIndex) p = -1;
    player.Part(CategoryHat) = 0;
    return player;
}

// Picks a part from each category that has entries, shifted by the category number so that
// different variants wear different things. With variant 2, category 8 and a catalogue of 4, the
// entry is (2 + 8) % 4 = 2. The remainder keeps the index in range for variants of zero or more,
// and an empty catalogue gives -1.
PlayerInfo Dressed(const GameData& game, int body, int variant) {
    PlayerInfo player;
    player.name = "Tester";
    player.bodyIndex = body;
    for (int c = 1; c < kCategoryCount; ++c) {
        const int size = game.CatalogueSize(static_cast<PartCategory>(c));
        player.Part(static_cast<PartCategory>(c)) = size > 0 ? (variant + c) % size : -1;
    }
    // A turned gaze and raised brows make the placement of eyes and eyebrows depend on more than
    // their attach points.
    player.eyeLook = Vector3(7.0f, -5.0f, 0.0f);
    player.eyebrowRaise = 1.25f;
    return player;
}

// Returns the first body that is, or is not, animated, or -1 when there is none.
int FindBody(const GameData& game, bool animated) {
    for (size_t i = 0; i < game.characters.size(); ++i)
        if (game.characters[i].model.animated == animated) return static_cast<int>(i);
    return -1;
}

TEST(FigureExport, EveryDefaultBodyWithEveryPartIsWhereThePlacementPutsIt) {
    auto loaded = LoadFrom(DistDir());
    ASSERT_TRUE(loaded);
    GameData& game = loaded->game;
    ASSERT_GE(game.characters.size(), 5u);
    // The two modes place the figure differently: alone it stays centred, while in a network game
    // it is raised to stand on the floor.
    for (GameMode mode : {ModeSingle, ModeServer}) {
        game.mode = mode;
        for (size_t body = 0; body < game.characters.size(); ++body) {
            SCOPED_TRACE(game.characters[body].name + (mode == ModeSingle ? " alone" : " on the floor"));
            // The body's number doubles as the variant, so the bodies are tried with different
            // selections of parts.
            const PlayerInfo player = Dressed(game, static_cast<int>(body), static_cast<int>(body));
            glb::File file;
            ASSERT_TRUE(Export(*loaded, player, file));
            EXPECT_GT(CompareCorners(game, player, file, file.World()), 3000);
        }
    }
}

TEST(FigureExport, TheUnitsAndAxesAreGltfs) {
    auto loaded = LoadFrom(DistDir());
    ASSERT_TRUE(loaded);
    GameData& game = loaded->game;
    game.mode = ModeSingle;
    const int body = FindBody(game, false);
    ASSERT_GE(body, 0);
    PlayerInfo player = Dressed(game, body, 0);
    glb::File file;
    ASSERT_TRUE(Export(*loaded, player, file));
    const std::vector<glb::Mat> world = file.World();
    // The nose is in front (program -z, glTF +z); the left eye is on the
    // figure's left (program -x, glTF +x); a body about a metre tall.
    const std::vector<int> meshes = MeshNodes(file);
    // A node's origin carried through its world matrix, which serves as the position of the part
    // it holds.
    auto centreOf = [&](int node) {
        return glb::Apply(world[static_cast<size_t>(node)], {0, 0, 0});
    };
    int nose = -1, leftEye = -1;
    for (size_t n = 0; n < file.json["nodes"].size(); ++n) {
        const std::string name = file.json["nodes"][n].value("name", "");
        // A search from the end limited to position 0 succeeds only when the name starts with the
        // text. The trailing space keeps a longer word with the same beginning from matching.
        if (name.rfind("nose ", 0) == 0) nose = static_cast<int>(n);
        if (name.rfind("eyes ", 0) == 0 && name.find("(left)") != std::string::npos) leftEye = static_cast<int>(n);
    }
    ASSERT_GE(nose, 0);
    ASSERT_GE(leftEye, 0);
    // In metres, so the nose must be more than 20 program units in front and the left eye more
    // than 5 units to the side. A missing half turn would flip both signs.
    EXPECT_GT(centreOf(nose)[2], 0.2);
    EXPECT_GT(centreOf(leftEye)[0], 0.05);
    double low = 1e9, high = -1e9;
    // The first mesh belongs to the body, as the export follows the order of the placement.
    const int bodyNode = meshes[0];
    for (size_t g = 0; g < file.json["meshes"][0]["primitives"].size(); ++g)
        for (const glb::Vec& p : file.Positions(bodyNode, static_cast<int>(g), world)) {
            low = std::min(low, p[1]);
            high = std::max(high, p[1]);
        }
    EXPECT_GT(high - low, 0.5) << "metres";
    EXPECT_LT(high - low, 2.0) << "metres";
    EXPECT_EQ(file.json["asset"]["version"], "2.0");
}

TEST(FigureExport, AnAnimatedBodyIsExportedInTheFrameItIsDrawnIn) {
    auto loaded = LoadFrom(DistDir());
    ASSERT_TRUE(loaded);
    GameData& game = loaded->game;
    game.mode = ModeSingle;
    const int body = FindBody(game, true);
    ASSERT_GE(body, 0) << "no animated default body";
    ModelResource& model = game.characters[static_cast<size_t>(body)].model;
    const PlayerInfo player = Dressed(game, body, 2);
    // Whole, fractional and large values of currentFrame. CompareCorners asks DrawnFrame which
    // frame each one leads to, so the exporter has to settle on the same frame as the program.
    for (float frame : {0.0f, 17.6f, 47.9f, 500.0f}) {
        SCOPED_TRACE(frame);
        model.currentFrame = frame;
        // The pose lives in the model that the program goes on using, so an exporter that poses it
        // has to put the time back.
        const float poseBefore = model.model->currentTime;
        glb::File file;
        ASSERT_TRUE(Export(*loaded, player, file));
        EXPECT_EQ(model.model->currentTime, poseBefore) << "the export leaves the model's pose as it was";
        CompareCorners(game, player, file, file.World());
    }
}

TEST(FigureExport, TheAnimationLoopsThroughEveryFrameTheProgramDraws) {
    auto loaded = LoadFrom(DistDir());
    ASSERT_TRUE(loaded);
    GameData& game = loaded->game;
    game.mode = ModeSingle;
    const int body = FindBody(game, true);
    ASSERT_GE(body, 0);
    ModelResource& model = game.characters[static_cast<size_t>(body)].model;
    // Makes the drawn frame differ from the start of the loop, so a file that ignored the
    // animation and kept the drawn pose would not match at frame 0.
    model.currentFrame = 9.0f;
    const PlayerInfo player = Dressed(game, body, 1);
    glb::File file;
    ExportSummary summary;
    ASSERT_TRUE(Export(*loaded, player, file, &summary));
    ASSERT_EQ(file.json["animations"].size(), 1u);
    const int frames = model.model->totalFrames;
    const double rate = model.model->animationRate;
    // One key for each frame and one more to close the loop: 8 frames at 8 a second would give 9
    // keys, from 0 to 1 second.
    EXPECT_EQ(summary.keys, frames + 1);
    const auto& sampler = file.json["animations"][0]["samplers"][0];
    const auto& input = file.json["accessors"][sampler["input"].get<int>()];
    EXPECT_EQ(input["count"], frames + 1);
    EXPECT_NEAR(input["max"][0].get<double>(), frames / rate, 1e-6) << "one loop lasts total frames / rate";
    for (int frame : {0, 1, 13, 30, frames - 1}) {
        SCOPED_TRACE(frame);
        // The rate is a double, so the frame number becomes a time in seconds without integer
        // division. The parts are compared as well, so they too must be where the placement has
        // them at these frames.
        CompareCorners(game, player, file, file.World(file.Pose(0, frame / rate)), frame);
    }
    // The last key closes the loop on the first frame.
    CompareCorners(game, player, file, file.World(file.Pose(0, frames / rate)), 0);
}

// A small rigged body: a panel on a fixed root joint, an arm panel on a
// joint that swings about z, and a patch no joint moves.
void MakeRiggedBody(msModel& m) {
    // Eight frames at eight a second make a loop of one second.
    m.animationRate = 8.0f;
    m.totalFrames = 8;
    // The last argument is the joint that moves the quad: 0 for the root, 1 for the arm, -1 for
    // none. The joints must be added below in that same order. The three quads together span x -10
    // to 30 and y -30 to 10, so centring the model moves it by (-10, 10).
    AddQuad(m, -10, -10, 10, 10, 0, -1, 0);
    AddQuad(m, 12, -2, 30, 2, 0, -1, 1);
    AddQuad(m, -4, -30, 4, -22, 0, -1, -1);
    m.joints.push_back(MakeJoint("root", ""));
    // The joint sits at x = 12, the inner edge of the arm's panel, so the panel swings about that
    // edge.
    msJoint arm = MakeJoint("arm", "root", 12, 0, 0);
    // Keys at frames 0, 2, 4, 6 and 8 turn the arm by about 0, 0.3, 0, -0.3 and 0, so the last key
    // meets the first and the loop has no jump.
    for (int f = 0; f <= 8; f += 2) arm.rotationKeys.push_back(Key(static_cast<float>(f), 0, 0, 0.3f * std::sin(f * 0.785f)));
    m.joints.push_back(arm);
}

// A temporary folder with a complete set of small catalogues that a test can alter before LoadFrom
// reads it. Changes to its files have no effect on a game that is already loaded.
struct Fixture {
    std::string dir;
    std::unique_ptr<fixture::Catalogue> content;
    explicit Fixture(const std::string& bodyExtra = "", bool rigged = true) : dir(MakeTempDir()) {
        content = std::make_unique<fixture::Catalogue>(dir);
        // Goes first because it writes the plain files that the following lines, and the tests
        // themselves, replace.
        content->WriteAll(1);
        if (rigged) {
            msModel body;
            MakeRiggedBody(body);
            fixture::WriteModel(content->Path("characters/body.ms3d"), body);
        }
        // Rewrites the body catalogue as a single entry. The extra text directly follows that
        // entry, so its keys, such as attach points, belong to the body.
        content->WriteIni(0, "[info]\ncount = 1\n" + fixture::Catalogue::EntryText(0, 0) + bodyExtra);
    }
};

// Returns the first node of that name, or -1. Nodes without a name count as having an empty one.
int NodeNamed(const glb::File& file, const std::string& name) {
    for (size_t n = 0; n < file.json["nodes"].size(); ++n)
        if (file.json["nodes"][n].value("name", "") == name) return static_cast<int>(n);
    return -1;
}

// glTF nodes list their children but not their parent, so the parent is found by searching the
// lists. -1 means that no node claims this one.
int ParentOf(const glb::File& file, int node) {
    for (size_t n = 0; n < file.json["nodes"].size(); ++n)
        for (const auto& c : file.json["nodes"][n].value("children", nlohmann::json::array()))
            if (c == node) return static_cast<int>(n);
    return -1;
}

// Hand-worked corners: the fixture's body is a square of half size 50, each
// part one of half size 5, all in the plane z = 0.
TEST(FigureExport, SampleCornersLandWhereTheyAreWorkedOutToBe) {
    // With the hat's OffsetY below, the hat's corner is at x = 5 and y = 40 + 10 + 5 = 55. The
    // eyebrow's lower corner is at 30 - 5 = 25, and the raise of 1.25 brings it to 26.25.
    Fixture f("NoseX = 20\nNoseY = 10\nNoseZ = -2\nLeftEyeX = -15\nLeftEyeY = 15\nLeftEyeZ = -3\n"
              "LeftEyebrowY = 30\nHatY = 40\n",
              false);
    f.content->WriteIni(8, "[info]\ncount = 1\n" + fixture::Catalogue::EntryText(8, 0) + "OffsetY = 10\n");
    auto loaded = LoadFrom(f.dir);
    ASSERT_TRUE(loaded);
    GameData& game = loaded->game;
    PlayerInfo player;
    for (int32_t& p : player.partIndex) p = -1;
    for (PartCategory c : {CategoryEyes, CategoryNose, CategoryEyebrows, CategoryHat}) player.Part(c) = 0;
    player.eyeLook = Vector3(0.0f, 64.0f, 0.0f);  // 64 units: a quarter turn about -y
    player.eyebrowRaise = 1.25f;
    // Expected corners are written as the file stores them: program units divided by 100, with x
    // and z negated. The nose's (25, 15, -2) becomes (-0.25, 0.15, 0.02).
    struct Case {
        GameMode mode;
        float scale;
        const char* node;
        glb::Vec corner;  // in glTF's metres, turned half round
    } cases[] = {
        {ModeSingle, 1.0f, "Body 0", {-0.50, 0.50, 0.0}},  // program (50, 50, 0)
        {ModeSingle, 1.0f, "nose nose 0", {-0.25, 0.15, 0.02}},       // (25, 15, -2)
        // The eye's corner (5, 5, 0) turned a quarter about -y is (0, 5, 5), at (-15, 15, -3).
        {ModeSingle, 1.0f, "eyes eyes 0 (left)", {0.15, 0.20, -0.02}},
        {ModeSingle, 1.0f, "eyebrows eyebrows 0 (left)", {0.05, 0.2625, 0.0}},  // (-5, 26.25, 0)
        {ModeSingle, 1.0f, "hat hat 0", {-0.05, 0.55, 0.0}},                    // (5, 55, 0)
        // On the floor the body rises by its half height, then everything doubles.
        {ModeServer, 2.0f, "Body 0", {-1.0, 2.0, 0.0}},   // 2 x (50, 50 + 50, 0)
        {ModeServer, 2.0f, "nose nose 0", {-0.5, 1.3, 0.04}},       // 2 x (25, 15 + 50, -2)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.node) + (c.mode == ModeSingle ? " alone" : " on the floor"));
        // Mode and scale are read during the export, so they are set before it. The same loaded
        // game serves all the cases in turn.
        game.mode = c.mode;
        game.characters[0].scale = c.scale;
        glb::File file;
        ASSERT_TRUE(Export(*loaded, player, file));
        const std::vector<glb::Mat> world = file.World();
        const int node = NodeNamed(file, c.node);
        ASSERT_GE(node, 0);
        // The order of vertices in the file is not part of what is tested, so the expected corner
        // is compared with whichever exported vertex lies closest.
        double nearest = 1e9;
        for (const glb::Vec& p : file.Positions(node, 0, world))
            nearest = std::min(nearest, std::fabs(p[0] - c.corner[0]) + std::fabs(p[1] - c.corner[1]) +
                                            std::fabs(p[2] - c.corner[2]));
        // The positions are still in metres here, so the tolerance in program units is divided by
        // 100.
        EXPECT_LT(nearest, kTolerance / 100.0) << "metres";
    }
}

TEST(FigureExport, PartsFollowTheJointTheySitOnAndOthersStayWhereTheyAreDrawn) {
    // The nose sits on the arm's panel, the mouth on the patch no joint moves.
    // (Attach points are in the centred body: the arm panel spans x 2..20, y 8..12,
    // the patch x -14..-6, y -20..-12.)
    Fixture f("NoseX = 15\nNoseY = 10\nNoseZ = -1\nMouthX = -10\nMouthY = -16\nMouthZ = -1\n");
    auto loaded = LoadFrom(f.dir);
    ASSERT_TRUE(loaded);
    GameData& game = loaded->game;
    game.mode = ModeSingle;
    ModelResource& body = game.characters[0].model;
    ASSERT_TRUE(body.animated);
    // Halfway between the arm's keys at frames 2 and 4, so the file is exported with the arm
    // turned and not at rest.
    body.currentFrame = 3.0f;
    PlayerInfo player;
    for (int32_t& p : player.partIndex) p = -1;
    player.Part(CategoryNose) = 0;
    player.Part(CategoryMouth) = 0;
    glb::File file;
    ASSERT_TRUE(Export(*loaded, player, file));
    CompareCorners(game, player, file, file.World());

    const int nose = NodeNamed(file, "nose nose 0"), mouth = NodeNamed(file, "mouth mouth 0");
    // Node 0 is the root of the whole figure; a part that follows no joint hangs directly from it.
    const int arm = NodeNamed(file, "arm"), root = 0;
    ASSERT_GE(nose, 0);
    ASSERT_GE(mouth, 0);
    ASSERT_GE(arm, 0);
    EXPECT_EQ(ParentOf(file, nose), arm);
    EXPECT_EQ(ParentOf(file, mouth), root);
    EXPECT_GE(NodeNamed(file, "(unskinned)"), 0) << "the patch hangs on a joint that stays put";

    // Through the animation the body moves as the program poses it, the nose
    // moves with the arm, rigidly, and the mouth stays.
    const std::vector<glb::Mat> drawn = file.World();
    const double rate = body.model->animationRate;
    for (int frame : {0, 5, 7}) {
        SCOPED_TRACE(frame);
        const std::vector<glb::Mat> now = file.World(file.Pose(0, frame / rate));
        // The body alone is compared, because the nose now moves with the arm while PlaceFigure
        // would still put it where it is drawn.
        CompareCorners(game, player, file, now, frame, true);
        const glb::Vec noseDrawn = glb::Apply(drawn[static_cast<size_t>(nose)], {0, 0, 0});
        const glb::Vec noseNow = glb::Apply(now[static_cast<size_t>(nose)], {0, 0, 0});
        // The arm's joint turns; a point on it keeps its distance to the joint.
        const glb::Vec jointNow = glb::Apply(now[static_cast<size_t>(arm)], {0, 0, 0});
        const glb::Vec jointDrawn = glb::Apply(drawn[static_cast<size_t>(arm)], {0, 0, 0});
        auto distance = [](const glb::Vec& a, const glb::Vec& b) {
            return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
        };
        // An unchanged distance to the joint shows that the nose turns with the arm without
        // sliding or stretching.
        EXPECT_NEAR(distance(noseNow, jointNow), distance(noseDrawn, jointDrawn), 1e-6);
        // Without this, a nose that never moved could pass the distance check as well. Frames 0, 5
        // and 7 were chosen to give arm positions other than the drawn one.
        EXPECT_GT(distance(noseNow, noseDrawn), 1e-4) << "frame " << frame << " is not the drawn one";
        // Compares the whole matrix, so a mouth that turned or changed size in place would be
        // noticed too.
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(now[static_cast<size_t>(mouth)][i], drawn[static_cast<size_t>(mouth)][i], 1e-12);
    }
}

// The fixture's catalogues with `body` as the one body's model.
std::unique_ptr<Loaded> LoadWithBody(const msModel& body) {
    // The fixture first writes its own rigged body; the given one then replaces that file before
    // the catalogues are read.
    Fixture f;
    fixture::WriteModel(f.content->Path("characters/body.ms3d"), body);
    return LoadFrom(f.dir);
}

PlayerInfo BodyAlone() {
    PlayerInfo player;
    for (int32_t& p : player.partIndex) p = -1;
    return player;
}

// glTF wants each vertex's weights to add up to 1; the program blends with
// the stored percentages as they are, which need not add up to 100.
// The looks go into the file as they are drawn: every corner where the
// placement (with its sizes and places) puts it, and each painted material a
// material of its own in its paint.
TEST(FigureExport, LooksAreExportedAsDrawn) {
    auto loaded = LoadFrom(DistDir());
    ASSERT_TRUE(loaded);
    GameData& game = loaded->game;
    for (GameMode mode : {ModeSingle, ModeServer}) {
        game.mode = mode;
        PlayerInfo player = Dressed(game, FindBody(game, true), 3);
        // Starts at the body's own category, unlike Dressed, so that the body is painted and sized
        // too.
        for (int c = 0; c < kCategoryCount; ++c) {
            PartLook look;
            look.colour = SwatchColour(c * 2);
            look.size = c == CategoryCharacter ? 1.2f : 1.4f;
            look.raise = 3;
            look.spacing = 2;
            // The same raw values are used for every category, and ClampLook brings them into what
            // that category allows.
            player.looks[c] = ClampLook(c, look);
        }
        // Set after the loop so that one part stays unpainted next to the painted ones.
        player.looks[CategoryHat].colour = kAsMade;
        glb::File file;
        ASSERT_TRUE(Export(*loaded, player, file));
        EXPECT_GT(CompareCorners(game, player, file, file.World()), 3000);

        const FigurePlacement placement = PlaceFigure(game, player, 0, 0, 0);
        int painted = 0;
        for (const auto& material : file.json["materials"]) {
            const std::string name = material["name"].get<std::string>();
            if (name.find(" (painted)") == std::string::npos) continue;
            ++painted;
            const auto& base = material["pbrMetallicRoughness"]["baseColorFactor"];
            bool matches = false;
            for (const PlacedModel& placed : placement.models) {
                // A negative paint marks a model left as it was made, which has no colour to
                // compare with.
                if (placed.paint < 0) continue;
                // The paint packs red, green and blue into one number, eight bits each. 0xFF8000
                // would have to appear as 1.0, about 0.502 and 0.0.
                matches = matches || (std::fabs(base[0].get<double>() - ((placed.paint >> 16) & 0xFF) / 255.0) < 1e-6 &&
                                      std::fabs(base[1].get<double>() - ((placed.paint >> 8) & 0xFF) / 255.0) < 1e-6 &&
                                      std::fabs(base[2].get<double>() - (placed.paint & 0xFF) / 255.0) < 1e-6);
            }
            EXPECT_TRUE(matches) << name << " is in a paint of the figure";
        }
        // Every placed model but the hat (as made) paints at least one material.
        EXPECT_GE(painted, static_cast<int>(placement.models.size()) - 1);
    }
}

TEST(FigureExport, ASizedPartsBoundsGrowAboutItsAttachPoint) {
    auto loaded = LoadFrom(DistDir());
    ASSERT_TRUE(loaded);
    GameData& game = loaded->game;
    // Alone, the body is not raised to the floor, so exported positions can be compared directly
    // with the body's attach point.
    game.mode = ModeSingle;
    PlayerInfo player = Dressed(game, FindBody(game, false), 0);
    // Undoes the parts chosen by Dressed and keeps its body, leaving the nose set below as the one
    // part.
    for (int32_t& part : player.partIndex) part = -1;
    player.Part(CategoryNose) = 1;
    // Returns its bounds through references because gtest's ASSERT macros need a function that
    // returns void. Such an assertion leaves the lambda, not the test around it.
    auto noseBounds = [&](float size, glb::Vec& lo, glb::Vec& hi) {
        player.looks[CategoryNose].size = size;
        glb::File file;
        ASSERT_TRUE(Export(*loaded, player, file));
        const std::vector<glb::Mat> world = file.World();
        const std::vector<int> nodes = MeshNodes(file);
        ASSERT_EQ(nodes.size(), 2u) << "body and nose";
        lo = {1e9, 1e9, 1e9};
        hi = {-1e9, -1e9, -1e9};
        const auto& mesh = file.json["meshes"][1];
        for (size_t p = 0; p < mesh["primitives"].size(); ++p)
            for (const glb::Vec& v : file.Positions(nodes[1], static_cast<int>(p), world)) {
                const glb::Vec q = ToProgram(v);
                for (int a = 0; a < 3; ++a) {
                    lo[a] = std::min(lo[a], q[a]);
                    hi[a] = std::max(hi[a], q[a]);
                }
            }
    };
    glb::Vec lo1, hi1, lo2, hi2;
    noseBounds(1.0f, lo1, hi1);
    noseBounds(1.4f, lo2, hi2);
    const Vector3& at = game.characters[static_cast<size_t>(player.bodyIndex)].attach[Nose];
    const double point[3] = {at.x, at.y, at.z};
    for (int a = 0; a < 3; ++a) {
        SCOPED_TRACE(a);
        // Growth about the centre takes a nose 10 units wide to 14, with 2 more on either side,
        // and leaves its middle on the attach point.
        EXPECT_NEAR(hi2[a] - lo2[a], 1.4 * (hi1[a] - lo1[a]), 1e-3);
        EXPECT_NEAR((lo2[a] + hi2[a]) / 2, point[a], 1e-3) << "about its attach point";
        EXPECT_NEAR((lo1[a] + hi1[a]) / 2, point[a], 1e-3);
    }
}

TEST(FigureExport, SkinWeightsAddUpToOneWhateverTheFileStores) {
    msModel body;
    MakeRiggedBody(body);
    // Vertices 4 to 7 are the arm's panel, the second quad added. The stored weights fall short of
    // 1 by 0.4 on this vertex and by 0.2 on the next, and the file still has to hold full sums.
    body.vertices[4].weights[0] = 60;  // the arm alone, at 0.6
    body.vertices[5].weights[0] = 50;  // the arm at 0.5 and the root at 0.3
    body.vertices[5].weights[1] = 30;
    // The second weight belongs to the first extra bone, which is set to joint 0, the root.
    body.vertices[5].extraBones[0] = 0;
    auto loaded = LoadWithBody(body);
    ASSERT_TRUE(loaded);
    glb::File file;
    ASSERT_TRUE(Export(*loaded, BodyAlone(), file));  // which checks every vertex's sum
    const int skinned = NodeNamed(file, "Body 0 (skin)");
    ASSERT_GE(skinned, 0);
    bool shared = false;  // a vertex that two joints move
    for (const auto& primitive : file.json["meshes"][file.json["nodes"][skinned]["mesh"].get<int>()]["primitives"]) {
        const std::vector<double> weights = file.Read(primitive["attributes"]["WEIGHTS_0"]);
        // Weights come four to a vertex. Two above zero at the front of a group mean that two
        // joints share the vertex, so the blend was not reduced to a single joint.
        for (size_t v = 0; v * 4 < weights.size(); ++v)
            shared = shared || (weights[v * 4] > 0 && weights[v * 4 + 1] > 0);
    }
    EXPECT_TRUE(shared);
}

// A pose that leaves the float range (every number of the file finite) is
// not written as glTF, which has no numbers that are not finite.
TEST(FigureExport, APoseThatIsNotFiniteIsNotWritten) {
    msModel body;
    MakeRiggedBody(body);
    // Each number fits in a float, whose limit is about 3.4e38, but the key's offset added to the
    // joint's position gives 6e38, which does not.
    body.joints[1].positionKeys = {Key(0, 3e38f, 0, 0), Key(8, 3e38f, 0, 0)};
    body.joints[1].position[0] = 3e38f;
    auto loaded = LoadWithBody(body);
    ASSERT_TRUE(loaded);
    // The starting text shows whether a failed export leaves the caller's output alone.
    std::string bytes = "untouched", error;
    // ExportFigure is called directly, since Export would record the expected failure as an error,
    // so the working directory has to be changed here.
    fixture::ScopedChdir cd(loaded->folder);
    EXPECT_FALSE(ExportFigure(loaded->game, BodyAlone(), loaded->Textures(), bytes, error));
    EXPECT_EQ(error, "Unable to write the glTF file: the node \"arm\" has a placement that is not a finite number");
    EXPECT_EQ(bytes, "untouched");
}

TEST(FigureExport, MaterialsAndTexturesCarryOver) {
    Fixture f("", false);
    // A part with four materials: plain opaque, see-through, alpha tested, a
    // sphere-mapped (metal) one; two share one texture, one group has none.
    msModel part;
    fixture::MakeQuad(part, 0, 0, 0, 5, true);
    // Drops the group that came with the quad, so the part is drawn through the five groups added
    // below.
    part.groups.clear();
    part.materials.push_back(MakeMaterial("opaque", "paint.tga"));
    part.materials.push_back(MakeMaterial("glass", "", 0.4f));
    part.materials.push_back(MakeMaterial("cut", "paint.tga"));
    part.materials.push_back(MakeMaterial("chrome", "shine.tga"));
    part.materials[0].specular[0] = part.materials[0].specular[1] = part.materials[0].specular[2] = 0.5f;
    part.materials[0].shininess = 30.0f;
    part.materials[0].diffuse[0] = 0.25f;
    part.materials[2].mode = 0x40;
    part.materials[3].mode = 0x80;
    // Transparency belongs to the model and not to a material: with this mode both the glass and
    // the cut material come out as MASK, with the reference value 0.3 as the cutoff.
    part.transparencyMode = 2;
    part.alphaRef = 0.3f;
    // Five strips one unit wide, side by side from x = -5 to 4. The last has material -1 and has
    // to come out under the exporter's plain material.
    for (int g = 0; g < 5; ++g) AddQuad(part, -5.0f + g * 2.0f, -5, -4.0f + g * 2.0f, 5, 0, g < 4 ? g : -1);
    fixture::WriteModel(f.content->Path("hats/part.ms3d"), part);
    fixture::WriteTga(f.content->Path("hats/paint.tga"), 4, 2, 200, 100, 50);
    fixture::WriteTga(f.content->Path("hats/shine.tga"), 2, 2, 20, 220, 240);
    f.content->WriteIni(8, "[info]\ncount = 1\n" + fixture::Catalogue::EntryText(8, 0) + "backfaces = 1\n");

    auto loaded = LoadFrom(f.dir);
    ASSERT_TRUE(loaded);
    glb::File file;
    ExportSummary summary;
    ASSERT_TRUE(Export(*loaded, HatOnly(), file, &summary));

    const auto& materials = file.json["materials"];
    ASSERT_EQ(materials.size(), 6u);  // the body's plain one, the hat's four and its plain one
    // Returns a copy of the material with that name. A missing one is recorded as a failure and
    // answered with an empty object.
    auto named = [&](const std::string& name) {
        for (const auto& m : materials)
            if (m.value("name", "") == name) return m;
        ADD_FAILURE() << "no material " << name;
        return nlohmann::json::object();
    };
    const auto opaque = named("opaque"), glass = named("glass"), cut = named("cut"), chrome = named("chrome");
    EXPECT_NEAR(opaque["pbrMetallicRoughness"]["baseColorFactor"][0].get<double>(), 0.25, 1e-6);
    EXPECT_LT(opaque["pbrMetallicRoughness"]["roughnessFactor"].get<double>(), 0.9) << "shininess makes it glossy";
    EXPECT_NEAR(opaque["extensions"]["KHR_materials_specular"]["specularColorFactor"][1].get<double>(), 0.5, 1e-6);
    EXPECT_EQ(opaque.value("alphaMode", "OPAQUE"), "OPAQUE");
    EXPECT_TRUE(opaque.value("doubleSided", false)) << "a hat drawn with its back faces";
    EXPECT_EQ(glass["alphaMode"], "MASK");
    EXPECT_NEAR(glass["pbrMetallicRoughness"]["baseColorFactor"][3].get<double>(), 0.4, 1e-6);
    EXPECT_EQ(cut["alphaMode"], "MASK");
    EXPECT_NEAR(cut["alphaCutoff"].get<double>(), 0.3, 1e-6);
    // In glTF an absent metallicFactor means 1, so the chrome may leave it out, while a material
    // that is not metal has to state 0.
    EXPECT_NEAR(chrome["pbrMetallicRoughness"].value("metallicFactor", 1.0), 1.0, 1e-9);
    EXPECT_NEAR(opaque["pbrMetallicRoughness"]["metallicFactor"].get<double>(), 0.0, 1e-9);
    EXPECT_EQ(named("plain").value("alphaMode", "OPAQUE"), "OPAQUE");

    // paint.tga once for two materials, shine.tga once.
    ASSERT_EQ(file.json["images"].size(), 2u);
    EXPECT_EQ(summary.textures, 2);
    // The index of the texture and not of the picture; the picture is reached through the
    // texture's source below.
    const int paint = opaque["pbrMetallicRoughness"]["baseColorTexture"]["index"];
    EXPECT_EQ(cut["pbrMetallicRoughness"]["baseColorTexture"]["index"], paint);
    EXPECT_NE(chrome["pbrMetallicRoughness"]["baseColorTexture"]["index"], paint);
    // The embedded picture decodes (ImageMagick) to the texture file's pixels.
    const auto& image = file.json["images"][file.json["textures"][paint]["source"].get<int>()];
    EXPECT_EQ(image["mimeType"], "image/png");
    const auto& view = file.json["bufferViews"][image["bufferView"].get<int>()];
    // An absent byteOffset means 0 in glTF. The picture is cut out of the binary part exactly as
    // stored, so it must be a complete PNG by itself.
    const std::string png = file.bin.substr(view.value("byteOffset", 0), view["byteLength"].get<size_t>());
    const std::string path = f.dir + "/paint.png";
    fixture::WriteBytes(path, png.data(), png.size());
    // An outside decoder is used, so a mistake shared by the program's own writer and reader could
    // not hide. The convert command must be installed for this test to pass.
    FILE* decoded = popen(("convert " + path + " -depth 8 rgba:-").c_str(), "r");
    ASSERT_NE(decoded, nullptr);
    std::string rgba;
    char buffer[256];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, decoded)) > 0;) rgba.append(buffer, n);
    pclose(decoded);
    // Four by two pixels of four bytes each, 32 bytes in total. The casts below are needed because
    // a plain char may be signed, and 200 would then read as -56.
    ASSERT_EQ(rgba.size(), 4u * 2u * 4u);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        EXPECT_EQ(static_cast<uint8_t>(rgba[i]), 200);
        EXPECT_EQ(static_cast<uint8_t>(rgba[i + 1]), 100);
        EXPECT_EQ(static_cast<uint8_t>(rgba[i + 2]), 50);
        EXPECT_EQ(static_cast<uint8_t>(rgba[i + 3]), 255);
    }
}

TEST(FigureExport, TexturesThatDoNotDecodeOrLeaveTheFolderAreLeftOut) {
    Fixture f("", false);
    // Each of these once crashed the export, or took seconds and hundreds of megabytes.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } crafted[] = {
        {"overrun.tga", image_files::OverrunningTga()},
        {"overrun.bmp", image_files::OverrunningBmp(false)},
        {"huge.jpg", JpegHeader(65535, 65535)},
        {"empty.jpg", JpegHeader(0, 0)},
        {"broken.jpg", image_files::BrokenJpeg(true)},
        {"cut.tga", image_files::CutShortHuge("tga")},
        {"cut.bmp", image_files::CutShortHuge("bmp")},
        {"cut.pcx", image_files::CutShortHuge("pcx")},
    };
    msModel part;
    fixture::MakeQuad(part, 0, 0, 0, 5, true);
    part.groups.clear();
    std::vector<std::string> names;
    for (const auto& c : crafted) {
        names.push_back(c.name);
        ASSERT_TRUE(WriteBytes(f.content->Path(std::string("hats/") + c.name), c.bytes));
    }
    // A good picture, but beside the data folder, where no texture name may lead.
    fixture::WriteTga(f.dir + "/outside.tga", 2, 2, 1, 2, 3);
    // Seen from the model in data/hats, two steps up lead out of data. The next name reaches the
    // same picture by its full path.
    names.push_back("../../outside.tga");
    names.push_back(f.dir + "/outside.tga");
    // The usable texture comes last, so it is found only if the export carries on past all the
    // refused ones.
    names.push_back("paint.tga");
    fixture::WriteTga(f.content->Path("hats/paint.tga"), 2, 2, 200, 100, 50);
    for (size_t i = 0; i < names.size(); ++i) {
        // Each picture gets a material and a strip of its own, so none is passed over for being
        // unused.
        part.materials.push_back(MakeMaterial("m" + std::to_string(i), names[i]));
        AddQuad(part, -5.0f + i, -5, -4.5f + i, 5, 0, static_cast<int>(i));
    }
    fixture::WriteModel(f.content->Path("hats/part.ms3d"), part);
    f.content->WriteIni(8, "[info]\ncount = 1\n" + fixture::Catalogue::EntryText(8, 0));

    auto loaded = LoadFrom(f.dir);
    ASSERT_TRUE(loaded);
    glb::File file;
    ExportSummary summary;
    ASSERT_TRUE(Export(*loaded, HatOnly(), file, &summary));
    EXPECT_EQ(summary.textures, 1) << "only paint.tga";
    ASSERT_EQ(file.json["images"].size(), 1u);
    int textured = 0;
    // Counts the materials that have a texture. The others stay in the file without one, so a
    // refused picture does not cost the figure its material.
    for (const auto& m : file.json["materials"]) textured += m["pbrMetallicRoughness"].contains("baseColorTexture");
    EXPECT_EQ(textured, 1);
}

TEST(FigureExport, NamesThatAreNotUtf8AreReadAsLatin1) {
    Fixture f("", false);
    auto loaded = LoadFrom(f.dir);
    ASSERT_TRUE(loaded);
    PlayerInfo player;
    for (int32_t& p : player.partIndex) p = -1;
    // 0xE9 becomes the two bytes C3 A9. In the last case the broken ending makes the whole name
    // count as Latin-1, so E2 and 82 are each converted on their own.
    struct Case {
        std::string name, written;
    } cases[] = {
        {"Caf\xe9", "Caf\xc3\xa9"},            // Latin-1
        {"Caf\xc3\xa9", "Caf\xc3\xa9"},        // UTF-8 already
        {"half \xe2\x82", "half \xc3\xa2\xc2\x82"},  // a cut-off UTF-8 sequence
    };
    for (const Case& c : cases) {
        player.name = c.name;
        glb::File file;
        ASSERT_TRUE(Export(*loaded, player, file));
        // The root node carries the player's name.
        EXPECT_EQ(file.json["nodes"][0]["name"].get<std::string>(), c.written);
    }
}

TEST(FigureExport, AFigureThatCannotBeWrittenFailsWithAClearMessage) {
    Fixture f("", false);
    auto loaded = LoadFrom(f.dir);
    ASSERT_TRUE(loaded);
    GameData& game = loaded->game;
    PlayerInfo player;
    for (int32_t& p : player.partIndex) p = -1;
    // Shared by the three attempts below; the text must survive them all, while the error is
    // expected to be new each time.
    std::string bytes = "untouched", error;

    // The fixture has a single body, so index 5 names none.
    player.bodyIndex = 5;
    EXPECT_FALSE(ExportFigure(game, player, loaded->Textures(), bytes, error));
    EXPECT_EQ(error, "Unable to export: the figure has no body");
    EXPECT_EQ(bytes, "untouched");

    // The body is made valid again first, so the missing nose model is the one reason left to
    // fail.
    player.bodyIndex = 0;
    player.Part(CategoryNose) = 0;
    game.noses[0].model.Free();  // an entry whose model is gone
    EXPECT_FALSE(ExportFigure(game, player, loaded->Textures(), bytes, error));
    EXPECT_EQ(error, "Unable to export: the nose \"nose 0\" has no model");

    // The freed nose is taken off, because it would otherwise still be a reason to fail beside the
    // scale.
    player.Part(CategoryNose) = -1;
    game.characters[0].scale = 0.0f;
    EXPECT_FALSE(ExportFigure(game, player, loaded->Textures(), bytes, error));
    EXPECT_EQ(error, "Unable to export a figure of scale 0");
    EXPECT_EQ(bytes, "untouched");
}

}  // namespace
