// The editor's Screenshot and Export Figure buttons, Shift+F12's picture of
// the figure alone (off screen, twice the size, transparent around it), and
// that the editor's export (textures read back from GL) is byte for byte
// the export tool's (textures read from the files).
#include "editor_fixture.h"
#include "app/editor.h"
#include "app/editor_session.h"
#include "app/editor_shots.h"
#include "game/catalogue.h"
#include "game/game_data.h"
#include "platform/file_path.h"
#include "platform/user_files.h"
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "figure/figure_export.h"
#include "figure/figure_textures.h"
#include "models/texture_cache.h"
#include "support/fake_input.h"
#include "support/fixture_catalogue.h"
#include "support/gl_env.h"
#include "support/glb_reader.h"
#include "support/image_magick.h"
#include "app/editor_scene.h"
#include "figure/figure_placement.h"
#include <GL/gl.h>
#include <GL/glu.h>
#include <allegro.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Searches the buttons from the front and returns the index of the first with that caption, the
// number RunToolbarAction takes. A caption that is not there gives -1, so a result has to be
// checked before it indexes the buttons.
int Position(const EditorSession& session, const std::string& caption) {
    for (size_t i = 0; i < session.toolbar.buttons.size(); ++i)
        if (session.toolbar.buttons[i].caption == caption) return static_cast<int>(i);
    return -1;
}

// Each test gets an editor on catalogues of two entries and a green body, with content and user
// files in two separate scratch folders, so a test can list exactly what a button wrote. The clock
// is fake, and keys change only where a test sets them.
class EditorShotsTest : public ::testing::Test {
protected:
    // The order matters: the content is written first, then the working folder and the user root
    // are set, then the catalogues load, and the editor is entered last with a roster already in
    // place. A skip here keeps the test body from running, but googletest still calls TearDown.
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        dir = MakeTempDir();
        content = std::make_unique<fixture::Catalogue>(dir);
        content->WriteAll(2);
        // A body that fills the middle of the view, in green.
        msModel body;
        const fixture::Rgb green{0, 1, 0};
        fixture::MakeQuad(body, 0, 0, 0, 50, true, &green);
        // Written before LoadAllCatalogues, so the load picks up this body and the pixel tests can
        // look for green at the centre.
        fixture::WriteModel(content->Path("characters/body.ms3d"), body);
        cd = std::make_unique<fixture::ScopedChdir>(dir);
        users = MakeTempDir();
        SetUserFilesRoot(users);
        gGame.sound.available = false;
        ASSERT_TRUE(LoadAllCatalogues(gGame)) << gGame.loadError;
        gGame.roster.assign(1, PlayerInfo());
        gGame.roster[0].name = "Me";
        gGame.localPlayerIndex = 0;
        gGame.mode = ModeSingle;
        input->Move(SCREEN_W - 5, SCREEN_H - 5);
        // Milliseconds: 1700000000000 is second 1700000000, the moment the Shift+F12 test formats
        // to predict its file name.
        input->epoch = 1700000000000LL;
        input->onIdlePoll = [](FakeInput&) {};  // keys stay as the test sets them
        // LogCount and LastLog read the whole log, so lines of an earlier test or of the load must
        // go first.
        ZUX_GetLog().lines.clear();
        ASSERT_TRUE(EnterEditor(gGame, session));
    }
    // Undoes SetUp from the inside out: the editor is left while the catalogues, the roster and
    // ModeSingle still stand, and only then are they cleared. The globals have to be reset because
    // gGame and the user root outlive the test.
    void TearDown() override {
        if (ZUX_Context().in2D) ZUX_Leave2D();
        LeaveEditor(gGame, session);
        UnloadAllCatalogues(gGame);
        gGame.roster.clear();
        gGame.mode = ModeNone;
        SetUserFilesRoot("");
        cd.reset();
    }
    std::string LastLog() const {
        const MessageLog& log = ZUX_GetLog();
        return log.lines.empty() ? std::string() : log.lines.back().text;
    }
    // One editor frame with these keys held to its end.
    void FrameWith(std::initializer_list<int> keys) {
        // Cleared before and after the frame, so a key is down for exactly one call. The next
        // FrameWith without that key then shows it released, which a button's hotkey needs in
        // order to fire.
        for (bool& k : input->keys) k = false;
        for (int k : keys) input->keys[k] = true;
        EditorFrame(gGame, session);
        for (bool& k : input->keys) k = false;
    }
    // Counts whole-line matches, so a message with anything added to it does not count. Tests use
    // it to show that a failure is logged once, not again when its box opens.
    int LogCount(const std::string& text) const {
        const auto& lines = ZUX_GetLog().lines;
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
    }

    ScopedFakeInput input;
    std::string dir, users;
    std::unique_ptr<fixture::Catalogue> content;
    std::unique_ptr<fixture::ScopedChdir> cd;
    EditorSession session;
};

TEST_F(EditorShotsTest, TheButtonsComeAfterExitWithTheirKeys) {
    const int exit = Position(session, "Exit"), shot = Position(session, "Screenshot"),
              exported = Position(session, "Export Figure");
    ASSERT_GE(exit, 0);
    // As exit is at least 0 by now, this also rules out the -1 of a missing Screenshot button.
    EXPECT_GT(shot, exit);
    EXPECT_EQ(exported, shot + 1);
    EXPECT_EQ(session.toolbar.buttons[static_cast<size_t>(exported)].hotkey, KEY_F9);
    EXPECT_EQ(session.toolbar.buttons[static_cast<size_t>(shot)].hotkey, -1) << "F12 is the toolkit's, in every screen";
}

// The button only asks for the picture; the file is written at the end of the frame. The folder is
// therefore checked on both sides of ZUX_EndFrame: empty before it, one file after.
TEST_F(EditorShotsTest, ScreenshotButtonSavesTheFrameOnceItIsComplete) {
    // An index of -1 means no part is worn, which leaves the plain green body at the centre.
    for (int32_t& part : gGame.roster[0].partIndex) part = -1;
    FrameWith({});  // the sky's colour is set for the frames after the first
    DrawEditorFrame(gGame, session);
    RunToolbarAction(gGame, session, Position(session, "Screenshot"));
    EXPECT_TRUE(FileNames(users + "/screenshots").empty());
    ZUX_EndFrame();
    ASSERT_EQ(FileNames(users + "/screenshots").size(), 1u);
    DecodedImage png;
    ASSERT_TRUE(DecodeWithImageMagick(users + "/screenshots/" + FileNames(users + "/screenshots")[0], png));
    EXPECT_EQ(png.width, SCREEN_W);
    // The sky and the green body.
    const unsigned char* sky = png.At(SCREEN_W - 30, SCREEN_H / 2);
    EXPECT_EQ(sky[0], 161);
    EXPECT_EQ(sky[2], 255);
    const unsigned char* body = png.At(SCREEN_W / 2, SCREEN_H / 2);
    EXPECT_GT(body[1], 200);
    // The sky's red is 161, so a picture with only sky at its centre would fail here.
    EXPECT_LT(body[0], 60);
}

TEST_F(EditorShotsTest, ShiftF12SavesTheFigureAloneTwiceTheSizeOnATransparentBackground) {
    for (int32_t& part : gGame.roster[0].partIndex) part = -1;
    FrameWith({KEY_F12, KEY_LSHIFT});
    const std::vector<std::string> files = FileNames(users + "/screenshots");
    // The expected name goes through localtime_r just as a local time stamp would, so the test
    // holds in whatever time zone it runs.
    ASSERT_EQ(files, std::vector<std::string>{"gimbly3d-figure-" + [] {
                         char stamp[32];
                         const time_t t = 1700000000;
                         tm parts{};
                         localtime_r(&t, &parts);
                         strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);
                         return std::string(stamp);
                     }() + ".png"});
    EXPECT_EQ(LastLog(), "Figure picture saved as " + users + "/screenshots/" + files[0]);
    DecodedImage png;
    ASSERT_TRUE(DecodeWithImageMagick(users + "/screenshots/" + files[0], png));
    ASSERT_EQ(png.width, 2 * SCREEN_W);
    ASSERT_EQ(png.height, 2 * SCREEN_H);
    for (const auto& corner : {std::pair<int, int>{0, 0}, {png.width - 1, 0}, {0, png.height - 1},
                               {png.width - 1, png.height - 1}})
        EXPECT_EQ(png.At(corner.first, corner.second)[3], 0) << corner.first << "," << corner.second;
    const unsigned char* centre = png.At(png.width / 2, png.height / 2);
    EXPECT_EQ(centre[3], 255);
    EXPECT_GT(centre[1], 200) << "the green body";
    EXPECT_LT(centre[0], 60);
    // The same figure as on screen: about a third of the picture is body.
    int opaque = 0;
    // Every fourth pixel both ways is a sixteenth of the picture, hence the 16 in the bound below.
    // A picture of 1280 by 960 gives 76800 samples, and the body must cover fewer than half of
    // them, 38400.
    for (int y = 0; y < png.height; y += 4)
        for (int x = 0; x < png.width; x += 4) opaque += png.At(x, y)[3] == 255 ? 1 : 0;
    EXPECT_GT(opaque, 100);
    EXPECT_LT(opaque, png.width * png.height / 16 / 2);

    // The screen's drawing state is as it was: viewport, buffers, framebuffer.
    GLint viewport[4], framebuffer = -1, drawBuffer = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    EXPECT_EQ(viewport[2], SCREEN_W);
    EXPECT_EQ(viewport[3], SCREEN_H);
    EXPECT_EQ(framebuffer, 0);
    EXPECT_EQ(drawBuffer, GL_BACK);
    FrameWith({});
    EXPECT_EQ(FileNames(users + "/screenshots").size(), 1u) << "one picture a press";
}

TEST_F(EditorShotsTest, ASeeThroughFigureKeepsItsColourAndItsOwnAlphaInThePicture) {
    // The body alone, half see-through, with nothing behind it.
    msModel body;
    const fixture::Rgb green{0, 1, 0};
    fixture::MakeQuad(body, 0, 0, 0, 50, true, &green);
    body.materials[0].transparency = 0.5f;
    fixture::WriteModel(content->Path("characters/body.ms3d"), body);
    // The loaded body is still the opaque one from SetUp; reloading makes the editor read the file
    // just rewritten.
    RunToolbarAction(gGame, session, ToolbarPosition("Reload Data"));
    for (int32_t& part : gGame.roster[0].partIndex) part = -1;
    FrameWith({KEY_F12, KEY_LSHIFT});
    const std::vector<std::string> files = FileNames(users + "/screenshots");
    ASSERT_EQ(files.size(), 1u);
    DecodedImage png;
    ASSERT_TRUE(DecodeWithImageMagick(users + "/screenshots/" + files[0], png));
    const unsigned char* centre = png.At(png.width / 2, png.height / 2);
    // Half of 255 is 127.5, so 126 to 130 passes.
    EXPECT_NEAR(centre[3], 128, 2) << "its own alpha";
    // Had the colour been blended onto the black, full green at half strength would come out near
    // 128, far below this bound.
    EXPECT_GT(centre[1], 245) << "green as it is, not darkened by the clear black behind it";
    EXPECT_LT(centre[0], 10);
}

TEST_F(EditorShotsTest, F9ExportsTheLocalFigureNamedAfterThePlayer) {
    // The button's key fires once it has gone down and up again.
    for (int frame = 0; frame < 8 && FileNames(users + "/exports").empty(); ++frame)
        FrameWith(frame % 4 == 1 ? std::initializer_list<int>{KEY_F9} : std::initializer_list<int>{});
    const std::vector<std::string> files = FileNames(users + "/exports");
    ASSERT_EQ(files.size(), 1u);
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // a prefix. The log line below is tested the same way, as text may follow the file name.
    EXPECT_EQ(files[0].rfind("Me-", 0), 0u) << files[0];
    EXPECT_EQ(files[0].substr(files[0].size() - 4), ".glb");
    EXPECT_EQ(LastLog().rfind("Figure exported as " + users + "/exports/" + files[0], 0), 0u) << LastLog();
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(users + "/exports/" + files[0], bytes));
    glb::File file;
    ASSERT_TRUE(file.Parse(bytes)) << file.error;
    EXPECT_EQ(file.json["meshes"].size(), 13u) << "the body and twelve parts";
}

// The steps build on each other: each puts right what blocked the one before, so that the next
// failure is the one reported. The count of files stays at one after the single export that
// succeeds.
TEST_F(EditorShotsTest, ExportProblemsAreLoggedAndWriteNothing) {
    // The models let go of their geometry once compiled and an export reads
    // the files again: one replaced since it was loaded is not exported.
    ASSERT_TRUE(gGame.characters[0].model.geometryReleased);
    const std::string bodyPath = content->Path("characters/body.ms3d");
    std::string original;
    ASSERT_TRUE(ReadWholeFile(bodyPath, original));
    msModel finer;
    fixture::MakeQuad(finer, 0, 0, 0, 50, true, nullptr, 4);
    fixture::WriteModel(bodyPath, finer);
    EXPECT_FALSE(ExportLocalFigure(gGame));
    EXPECT_EQ(LastLog(), "Figure not exported: Unable to export: data\\characters\\body.ms3d has changed since it was loaded");
    EXPECT_TRUE(FileNames(users + "/exports").empty());
    // With the original bytes back, the file agrees again with the model loaded from it, and the
    // next export can succeed.
    fixture::WriteBytes(bodyPath, original.data(), original.size());

    // A name with path characters stays a name inside the exports folder.
    gGame.roster[0].name = "../../outside/Me";
    ASSERT_TRUE(ExportLocalFigure(gGame));
    EXPECT_EQ(FileNames(users + "/exports").size(), 1u);
    EXPECT_EQ(FileNames(users + "/exports")[0].rfind("outsideMe-", 0), 0u);
    // Taken literally, the name would climb from users/exports by two folders and land in
    // users/../outside, the place checked here.
    EXPECT_FALSE(fs::exists(users + "/../outside"));

    // A part whose model is gone.
    gGame.noses[0].model.Free();
    EXPECT_FALSE(ExportLocalFigure(gGame));
    EXPECT_EQ(LastLog(), "Figure not exported: Unable to export: the nose \"nose 0\" has no model");
    EXPECT_EQ(FileNames(users + "/exports").size(), 1u);

    // A folder that cannot be made.
    gGame.roster[0].Part(CategoryNose) = -1;
    const std::string blocked = MakeTempDir();
    std::string error;
    // A plain file under the folder's name is what makes creating the folder fail.
    ASSERT_TRUE(WriteFileAtomically(blocked + "/exports", "in the way", error));
    SetUserFilesRoot(blocked);
    EXPECT_FALSE(ExportLocalFigure(gGame));
    EXPECT_EQ(LastLog(), "Figure not exported: Not a folder: " + blocked + "/exports");
}

// The action runs in the middle of a frame, where a dialog with frames of its own cannot open. The
// reason is therefore kept in pendingError until the frame has ended, and RunPendingDialog then
// shows it and empties it.
TEST_F(EditorShotsTest, AFailedExportIsToldInAnErrorBoxOverTheEditorAfterItsFrame) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(users + "/exports", "in the way", error));
    const std::string why = "Figure not exported: Not a folder: " + users + "/exports";
    DrawEditorFrame(gGame, session);
    RunToolbarAction(gGame, session, Position(session, "Export Figure"));
    EXPECT_EQ(LastLog(), why) << "logged at once";
    EXPECT_EQ(session.pendingError, why) << "but not shown inside the frame";
    ZUX_WaitFrame();
    ZUX_EndFrame();
    // No frame end is waited for, since the editor's frame was already finished above.
    EXPECT_TRUE(ShowsTheWarningSign(input.fake, why, 0, [&] { RunPendingDialog(gGame, session); }));
    EXPECT_TRUE(session.pendingError.empty());
    EXPECT_EQ(LogCount(why), 1);
    EXPECT_FALSE(session.quit);
}

TEST_F(EditorShotsTest, AFailedFigurePictureIsToldInAnErrorBoxOnceItsFrameIsShown) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(users + "/screenshots", "in the way", error));
    const std::string why = "Figure picture not saved: Not a folder: " + users + "/screenshots";
    // One frame end comes first: the editor's own frame has to be shown before the box opens, so
    // the sign is looked for only after that.
    EXPECT_TRUE(ShowsTheWarningSign(input.fake, why, 1, [&] { FrameWith({KEY_F12, KEY_LSHIFT}); }));
    EXPECT_EQ(LogCount(why), 1);
    EXPECT_TRUE(ZUX_Context().screenshot.failure.empty());
}

// Shift+F12's picture of a shipped figure whose eyes are glasses with
// see-through lenses.
class ShippedFigurePictureTest : public ShippedEditorFixture {};

// Lenses blended over the face must not lower the picture's alpha there. The test finds a lens's
// pixel through the picture's own matrices, then checks the alpha around it and over the whole
// picture.
TEST_F(ShippedFigurePictureTest, TheFaceBehindTheLensesIsOpaque) {
    int glasses = -1;
    // There is no break, so the last matching entry is taken if several have glasses in their
    // path.
    for (size_t i = 0; i < gGame.eyes.size(); ++i)
        if (gGame.eyes[i].leftModel.sourcePath.find("glasses") != std::string::npos) glasses = static_cast<int>(i);
    ASSERT_GE(glasses, 0) << "the shipped eyes have glasses";
    bool seeThrough = false;
    for (const msMaterial& m : gGame.eyes[static_cast<size_t>(glasses)].leftModel.model->materials)
        seeThrough = seeThrough || m.transparency < 1.0f;
    ASSERT_TRUE(seeThrough) << "their lenses let the face show through";
    PlayerInfo& me = *gGame.LocalPlayer();
    for (int32_t& part : me.partIndex) part = -1;
    me.Part(CategoryEyes) = glasses;

    // Where the left lens's centre shows in the picture.
    double lens[3] = {0, 0, 0};
    std::string path;
    // The matrices and viewport are read inside the callback, after DrawFigures, because only
    // there are they the ones the picture is drawn with. Read afterwards, they could be the
    // screen's, and the pixel would be wrong.
    ASSERT_TRUE(SaveFigurePicture(
        [&] {
            DrawFigures(gGame, session);
            GLdouble modelView[16], projection[16];
            GLint viewport[4];
            glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
            glGetDoublev(GL_PROJECTION_MATRIX, projection);
            glGetIntegerv(GL_VIEWPORT, viewport);
            for (const PlacedModel& placed : PlaceFigure(gGame, me, 0, 0, 0).models) {
                if (placed.category != CategoryEyes || placed.side != 0) continue;
                const double centre[3] = {0, 0, 0};
                double at[3];
                // The model's origin goes through its placement first, then through the view and
                // projection to window pixels.
                TransformPoint(placed.matrix, centre, at);
                gluProject(at[0], at[1], at[2], modelView, projection, viewport, &lens[0], &lens[1], &lens[2]);
            }
        },
        &path));
    DecodedImage png;
    ASSERT_TRUE(DecodeWithImageMagick(path, png));
    const int x = static_cast<int>(std::lround(lens[0]));
    // gluProject counts y from the bottom, the picture's rows from the top. In a picture 1536
    // high, a y of 1000 is row 535.
    const int y = png.height - 1 - static_cast<int>(std::lround(lens[1]));
    // These four bounds keep the block of five by five pixels read below inside the picture.
    ASSERT_GT(x, 2);
    ASSERT_GT(y, 2);
    ASSERT_LT(x, png.width - 3);
    ASSERT_LT(y, png.height - 3);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) EXPECT_EQ(static_cast<int>(png.At(x + dx, y + dy)[3]), 255) << dx << "," << dy;
    // Nothing of this figure is see-through: every pixel is figure or clear.
    int partly = 0;
    for (int py = 0; py < png.height; ++py)
        for (int px = 0; px < png.width; ++px) {
            const int alpha = png.At(px, py)[3];
            partly += alpha > 0 && alpha < 255;
        }
    EXPECT_EQ(partly, 0);
}

// The default content, loaded as the program loads it and as the export tool does.
TEST(EditorExport, TheEditorsExportIsTheToolsByteForByte) {
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    fixture::ScopedChdir cd(DistDir());
    gGame.sound.available = false;
    ASSERT_TRUE(LoadAllCatalogues(gGame)) << gGame.loadError;
    GameData headless;
    CatalogueOptions withoutDisplay;
    withoutDisplay.display = false;
    ASSERT_TRUE(LoadAllCatalogues(headless, withoutDisplay)) << headless.loadError;
    const TextureSource files = FileTextureSource([](const ModelResource& model) { return model.sourcePath; });
    std::string error;
    for (GameData* game : {&gGame, &headless}) game->mode = ModeSingle;
    int textures = 0;
    // Every textured model of the editor's: its textures and their users.
    auto textureUsers = [] {
        std::map<GLuint, int> users;
        // Keyed by texture handle, so a texture shared by several materials is listed once with
        // its user count. Handle 0 means no texture and is skipped.
        for (const std::vector<PairedPartInfo>* parts : {&gGame.eyes, &gGame.ears, &gGame.eyebrows, &gGame.feet})
            for (const PairedPartInfo& part : *parts)
                for (const ModelResource* model : {&part.leftModel, &part.rightModel})
                    for (const msMaterial& m : model->model->materials)
                        if (m.textureHandle) users[m.textureHandle] = ModelTextureUsers(m.textureHandle);
        return users;
    };
    const std::map<GLuint, int> usersBefore = textureUsers();
    // Without this, the comparison at the end could pass on two empty maps.
    ASSERT_FALSE(usersBefore.empty());
    for (size_t body = 0; body < gGame.characters.size(); ++body) {
        SCOPED_TRACE(gGame.characters[body].name);
        PlayerInfo player;
        player.name = "Same";
        player.bodyIndex = static_cast<int>(body);
        for (int c = 1; c < kCategoryCount; ++c)
            player.Part(static_cast<PartCategory>(c)) =
                static_cast<int>((body * 3 + c) % static_cast<size_t>(gGame.CatalogueSize(static_cast<PartCategory>(c))));
        // Both copies are set to the same animation frame, as a difference in pose could change
        // the exported bytes.
        gGame.characters[body].model.currentFrame = headless.characters[body].model.currentFrame = 5.0f;
        std::string fromEditor, fromTool;
        ExportSummary summary;
        ASSERT_TRUE(ExportFigure(gGame, player, GlTextureSource(), fromEditor, error, &summary)) << error;
        ASSERT_TRUE(ExportFigure(headless, player, files, fromTool, error)) << error;
        // Compared inside EXPECT_TRUE so that a mismatch prints the two sizes instead of two whole
        // binary files.
        EXPECT_TRUE(fromEditor == fromTool) << fromEditor.size() << " and " << fromTool.size() << " bytes";
        textures += summary.textures;
    }
    EXPECT_GT(textures, 3) << "textured parts were among them";
    // The editor's models were read again for each export and their textures
    // borrowed: the textures have as many users as before.
    EXPECT_TRUE(gGame.ears[0].leftModel.geometryReleased);
    // An export that kept a texture, or let go of one it had only borrowed, would change a count
    // here.
    EXPECT_EQ(textureUsers(), usersBefore);
    UnloadAllCatalogues(headless);
    UnloadAllCatalogues(gGame);
}

}  // namespace
