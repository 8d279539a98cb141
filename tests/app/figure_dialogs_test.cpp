// The Save Figure dialog and the Load Figure list driven by keys through
// the input seam, on real files: names, replacing, unusable names, failed
// writes, the newest-first list, loading, deleting and damaged files; and
// the load list widget's keys, wheel and clicks.
#include "editor_fixture.h"
#include "app/figure_list.h"
#include "platform/file_path.h"
#include "platform/image_bitmap.h"
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class FigureDialogTest : public EditorFixture {
protected:
    // Runs the dialog of a toolbar button with the timeline's input.
    void RunDialog(const char* caption, Timeline& timeline) {
        timeline.Install(input.fake);
        Press(caption);
        RunPendingDialog(gGame, session);
        input->onIdlePoll = nullptr;
    }
    std::string FigureText(const std::string& stem) const {
        std::string text;
        ReadWholeFile(FiguresDir() + "/" + stem + ".ini", text);
        return text;
    }
    int FilesUnder(const std::string& folder) const {
        int n = 0;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) n += entry.is_regular_file();
        return n;
    }
};

TEST_F(FigureDialogTest, SaveWritesTheFigureAndItsPicture) {
    Pick(CategoryCharacter, 1);
    Pick(CategoryEyes, 2);
    Pick(CategoryHat, 0);
    Timeline t;
    t.Type("Sam");
    t.Tap(KEY_ENTER);
    RunDialog("Save Figure", t);
    const std::string text = FigureText("Sam");
    EXPECT_NE(text.find("[figure]\nname = Sam\ndate = 2023-11-14 22:13:20\n"), std::string::npos) << text;
    EXPECT_NE(text.find("character_name = Body 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("eyes = part.ms3d\neyes_name = eyes 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("hat = \nhat_name = \n"), std::string::npos) << text;
    EXPECT_TRUE(Logged("Saved figure Sam"));
    EXPECT_EQ(session.lastFigureName, "Sam");

    // The picture: 128 x 128, the figure in its middle on the editor's sky.
    std::string reason;
    BITMAP* picture = LoadImageBitmap(FiguresDir() + "/Sam.png", reason);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 128);
    EXPECT_EQ(picture->h, 128);
    const int sky = makecol(161, 214, 255);
    EXPECT_NE(getpixel(picture, 64, 64), sky) << "the body covers the middle";
    int skyPixels = 0;
    for (int x = 0; x < 128; ++x) skyPixels += getpixel(picture, x, 2) == sky;
    EXPECT_GT(skyPixels, 100) << "sky around the body";
    destroy_bitmap(picture);

    // Loaded again after other changes, the figure comes back exactly.
    const FigureChoices saved = Now();
    Pick(CategoryCharacter, 0);
    Pick(CategoryNose, 3);
    Timeline load;
    load.Tap(KEY_ENTER);
    RunDialog("Load Figure", load);
    EXPECT_EQ(Now(), saved);
    EXPECT_TRUE(Logged("Loaded figure Sam"));
}

TEST_F(FigureDialogTest, ATakenNameAsksBeforeReplacing) {
    SaveFigure("Sam", "2026-01-01 10:00:00", Choices(2, {0, 0, 0, 0, 0, 0, 0, 0}));
    const std::string before = FigureText("Sam");
    Timeline no;
    no.Tap(KEY_ENTER);  // the name starts as the newest saved: Sam
    no.Tap(KEY_ESC);    // no, do not replace it
    no.Tap(KEY_ESC);    // back in the name dialog: cancel
    RunDialog("Save Figure", no);
    EXPECT_EQ(FigureText("Sam"), before);
    EXPECT_FALSE(Logged("Saved figure Sam"));

    Timeline yes;
    yes.Tap(KEY_ENTER);
    yes.Tap(KEY_ENTER);  // yes
    RunDialog("Save Figure", yes);
    EXPECT_NE(FigureText("Sam"), before);
    EXPECT_NE(FigureText("Sam").find("character_name = Body 0\n"), std::string::npos);
    EXPECT_TRUE(Logged("Saved figure Sam"));
}

TEST_F(FigureDialogTest, UnusableNamesAreRefusedAndNothingLandsOutsideTheFolder) {
    Timeline t;
    t.Tap(KEY_ENTER);  // empty
    t.Tap(KEY_ENTER);  // OK
    t.Type("../");
    t.Tap(KEY_ENTER);
    t.Tap(KEY_ENTER);  // OK
    t.Erase(3);
    t.Type("../x");
    t.Tap(KEY_ENTER);  // saved as x
    RunDialog("Save Figure", t);
    EXPECT_TRUE(Logged("Type a name for the figure"));
    EXPECT_TRUE(Logged("\"../\" cannot be a file name: use letters or digits"));
    EXPECT_TRUE(Logged("Saved figure ../x"));
    EXPECT_TRUE(fs::exists(FiguresDir() + "/x.ini"));
    EXPECT_TRUE(fs::exists(FiguresDir() + "/x.png"));
    EXPECT_EQ(FilesUnder(dir + "/settings"), 2);
    EXPECT_FALSE(fs::exists(dir + "/settings/x.ini"));

    Timeline slash;
    slash.Erase(4);  // the name starts as the last one saved
    slash.Type("a/b");
    slash.Tap(KEY_ENTER);
    RunDialog("Save Figure", slash);
    EXPECT_TRUE(fs::exists(FiguresDir() + "/ab.ini"));
    EXPECT_EQ(FilesUnder(dir + "/settings"), 4);
}

TEST_F(FigureDialogTest, AFailedWriteIsShownAndWritesNothing) {
    // The figures folder cannot be made: a file has its name.
    std::string error;
    fs::create_directories(dir + "/settings");
    ASSERT_TRUE(WriteFileAtomically(dir + "/settings/figures", "", error));
    Timeline t;
    t.Tap(KEY_ENTER);  // OK
    RunDialog("Save Figure", t);
    EXPECT_TRUE(Logged("Unable to save the figure: Not a folder: " + dir + "/settings/figures"));
    fs::remove(dir + "/settings/figures");

    // The file's name is taken by a folder.
    fs::create_directories(FiguresDir() + "/Sam.ini/inner");
    Timeline u;
    u.Type("Sam");
    u.Tap(KEY_ENTER);
    u.Tap(KEY_ENTER);  // yes, replace
    u.Tap(KEY_ENTER);  // OK on the failure
    RunDialog("Save Figure", u);
    bool shown = false;
    for (const LogLine& line : ZUX_GetLog().lines)
        shown = shown || line.text.rfind("Unable to save the figure Sam: Unable to replace", 0) == 0;
    EXPECT_TRUE(shown);
    EXPECT_FALSE(Logged("Saved figure Sam"));
    EXPECT_EQ(FilesUnder(dir + "/settings"), 0);
}

TEST_F(FigureDialogTest, TheListOpensOnTheNewestAndDownEnterLoadsTheNext) {
    const FigureChoices oldest = Choices(1, {0, 0, 0, 0, 0, 0, 0, 0});
    const FigureChoices middle = Choices(2, {2, 1, -1, 0, 1, 2, 0, 1});
    const FigureChoices newest = Choices(0, {1, -1, -1, 2, 2, 0, 1, 2});
    SaveFigure("Oldest", "2025-01-01 10:00:00", oldest);
    SaveFigure("Newest", "2026-05-01 10:00:00", newest);
    SaveFigure("Middle", "2025-09-01 10:00:00", middle);

    Timeline enter;
    enter.Tap(KEY_ENTER);
    RunDialog("Load Figure", enter);
    EXPECT_EQ(Now(), newest);

    Timeline down;
    down.Do([](FakeInput& in) { in.Type(KEY_DOWN, 0); });
    down.Tap(KEY_ENTER);
    RunDialog("Load Figure", down);
    EXPECT_EQ(Now(), middle);

    Timeline past;  // beyond the end the highlight stays on the last
    for (int i = 0; i < 5; ++i) past.Do([](FakeInput& in) { in.Type(KEY_DOWN, 0); });
    past.Do([](FakeInput& in) { in.Type(KEY_UP, 0); });
    past.Tap(KEY_ENTER);
    RunDialog("Load Figure", past);
    EXPECT_EQ(Now(), middle);
    EXPECT_EQ(session.history.Size(), 2u) << "each load is one step (the same figure again is none)";
    Press("Undo");
    EXPECT_EQ(Now(), newest);
}

TEST_F(FigureDialogTest, EscClosesTheListAndChangesNothing) {
    SaveFigure("Party", "2026-01-01 10:00:00", Choices(2, {1, 1, 1, 1, 1, 1, 1, 1}));
    const FigureChoices before = Now();
    Timeline t;
    t.Tap(KEY_ESC);
    RunDialog("Load Figure", t);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(session.history.Size(), 0u);
    EXPECT_FALSE(session.quit) << "the Esc that closed the list does not leave the editor";
    EditorFrame(gGame, session);
    EditorFrame(gGame, session);
    EXPECT_FALSE(session.quit);
}

TEST_F(FigureDialogTest, DeleteAsksThenRemovesTheFigureAndItsPicture) {
    SaveFigure("Keep", "2025-01-01 10:00:00", Choices(1, {0, 0, 0, 0, 0, 0, 0, 0}));
    SaveFigure("Drop", "2026-01-01 10:00:00", Choices(2, {0, 0, 0, 0, 0, 0, 0, 0}));
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(FiguresDir() + "/Drop.png", "png", error));
    Timeline t;
    t.Tap(KEY_DEL);
    t.Tap(KEY_ESC);  // no
    t.Tap(KEY_DEL);
    t.Tap(KEY_ENTER);  // yes
    t.Tap(KEY_ENTER);  // loads the one left, now highlighted
    RunDialog("Load Figure", t);
    EXPECT_FALSE(fs::exists(FiguresDir() + "/Drop.ini"));
    EXPECT_FALSE(fs::exists(FiguresDir() + "/Drop.png"));
    EXPECT_TRUE(fs::exists(FiguresDir() + "/Keep.ini"));
    EXPECT_TRUE(Logged("Deleted figure Drop"));
    EXPECT_EQ(Local().bodyIndex, 1);
}

TEST_F(FigureDialogTest, ADamagedFileIsRefusedAndChangesNothing) {
    SaveFigure("Good", "2025-01-01 10:00:00", Choices(2, {1, 1, 1, 1, 1, 1, 1, 1}));
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(FiguresDir() + "/Bad.ini", "[figure]\nname = Bad\ndate = 2026-01-01 10:00:00\n", error));
    Pick(CategoryEyes, 3);
    const FigureChoices before = Now();
    const size_t steps = session.history.Size();
    Timeline t;
    t.Tap(KEY_ENTER);  // Bad is the newest
    t.Tap(KEY_ENTER);  // OK
    t.Tap(KEY_ESC);    // the list stays open: close it
    RunDialog("Load Figure", t);
    EXPECT_TRUE(Logged("Unable to load the figure Bad: no body"));
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(session.history.Size(), steps);
}

TEST_F(FigureDialogTest, AnEntryTheCataloguesLostIsLoggedAndLeftAsNone) {
    std::string error, folder;
    ASSERT_TRUE(FiguresFolder(folder, error));
    ASSERT_TRUE(WriteFileAtomically(folder + "/Old.ini",
                                    "[figure]\ndate = 2026-01-01 10:00:00\ncharacter = body.ms3d\n"
                                    "character_name = Body 2\neyes = part.ms3d\neyes_name = eyes 1\n"
                                    "hat = gone.ms3d\nhat_name = Gone\n",
                                    error));
    Timeline t;
    t.Tap(KEY_ENTER);
    RunDialog("Load Figure", t);
    EXPECT_TRUE(Logged("hat Gone (gone.ms3d) is not in the catalogues any more"));
    EXPECT_EQ(Now(), Choices(2, {1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(Logged("Loaded figure Old")) << "a file naming no figure goes by its file name";
    EXPECT_EQ(session.lastFigureName, "Old");
}

// The list widget on its own, at a known place.
class FigureListTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        if (IsSkipped()) return;
        std::vector<SavedFigure> figures(7);
        for (size_t i = 0; i < figures.size(); ++i) {
            figures[i].name = "figure " + std::to_string(i);
            figures[i].pngPath = dir + "/none.png";
        }
        list.Setup(100, 60, 300, 3 * FigureList::kRowHeight + 4);
        list.SetFigures(figures, 0);
    }
    void TearDown() override {
        list.Clear();
        EditorFixture::TearDown();
    }
    int Frame() {
        ZUX_BeginFrame();
        const int clicked = list.Update();
        ZUX_EndFrame();
        return clicked;
    }
    FigureList list;
};

TEST_F(FigureListTest, KeysMoveTheHighlightAndKeepItShown) {
    EXPECT_EQ(list.VisibleRows(), 3);
    EXPECT_EQ(list.Highlighted(), 0);
    for (int i = 0; i < 4; ++i) input->Type(KEY_DOWN, 0);
    Frame();
    EXPECT_EQ(list.Highlighted(), 4);
    EXPECT_EQ(list.Top(), 2);
    input->Type(KEY_END, 0);
    Frame();
    EXPECT_EQ(list.Highlighted(), 6);
    EXPECT_EQ(list.Top(), 4);
    input->Type(KEY_PGUP, 0);
    Frame();
    EXPECT_EQ(list.Highlighted(), 3);
    EXPECT_EQ(list.Top(), 3);
    input->Type(KEY_HOME, 0);
    input->Type(KEY_UP, 0);
    Frame();
    EXPECT_EQ(list.Highlighted(), 0);
    EXPECT_EQ(list.Top(), 0);
}

TEST_F(FigureListTest, TheWheelScrollsAndAClickPicksTheRowUnderIt) {
    input->mz -= 2;  // towards the user: down
    Frame();
    EXPECT_EQ(list.Top(), 2);
    input->mz -= 10;
    Frame();
    EXPECT_EQ(list.Top(), 4) << "no further than the last row";
    input->mz += 1;
    Frame();
    EXPECT_EQ(list.Top(), 3);

    input->Move(200, list.RowY(1) + 20);
    EXPECT_EQ(Frame(), -1) << "hovering is no click";
    input->Press();
    input->pollScript.push_back([](FakeInput& f) { f.Release(); });
    EXPECT_EQ(Frame(), 4);
    input->Move(200, list.RowY(3) + 20);  // below the rows
    input->Press();
    input->pollScript.push_back([](FakeInput& f) { f.Release(); });
    EXPECT_EQ(Frame(), -1);
}

}  // namespace
