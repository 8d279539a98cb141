// The Save Figure dialog and the Load Figure list driven by keys through
// the input seam, on real files: names, replacing, unusable names, failed
// writes, the newest-first list, loading, deleting and damaged files; the
// example figures after the player's own; the load list widget's keys,
// wheel, clicks and marks; and the examples that ship with the program.
#include "editor_fixture.h"
#include "app/figure_actions.h"
#include "app/figure_list.h"
#include "game/catalogue.h"
#include "platform/file_path.h"
#include "platform/image_bitmap.h"
#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

// Drives the dialogs from start to end. A dialog keeps control until it is closed, so a test first
// queues its keys on a Timeline, and RunDialog then presses the toolbar button and lets the queue
// play. The checks look at the files, the log, the undo history and the figure shown.
class FigureDialogTest : public EditorFixture {
protected:
    // Runs the dialog of a toolbar button with the timeline's input.
    void RunDialog(const char* caption, Timeline& timeline) {
        // The timeline has to be installed before the dialog opens, because RunPendingDialog does
        // not return until the queued keys have closed it.
        timeline.Install(input.fake);
        Press(caption);
        // The press only leaves the dialog pending; it is this call that opens and runs it.
        RunPendingDialog(gGame, session);
        // Takes the hook away, so that later frames of the same test run without the old keys.
        input->onIdlePoll = nullptr;
    }
    // The result of the read is not checked here, unlike in ExampleText, so a figure that was not
    // saved shows up as a text without the expected lines.
    std::string FigureText(const std::string& stem) const {
        std::string text;
        ReadWholeFile(FiguresDir() + "/" + stem + ".ini", text);
        return text;
    }
    int FilesUnder(const std::string& folder) const {
        int n = 0;
        // Counts regular files at any depth; folders add nothing. The iterator throws when the
        // folder does not exist, so it must have been made by then.
        for (const auto& entry : fs::recursive_directory_iterator(folder)) n += entry.is_regular_file();
        return n;
    }
    // The program's examples, beside the fixture catalogues in data/.
    std::string ExamplesDir() const { return dir + "/data/figures"; }
    // An example as the program ships one: saved like the player's own, then put among the examples.
    void SaveExample(const std::string& name, const std::string& date, const FigureChoices& choices) {
        // The example passes through the player's folder on its way. A figure of the player's with
        // the same file name would be overwritten and moved off with it, so such a figure has to
        // be saved after the example.
        SaveFigure(name, date, choices);
        fs::create_directories(ExamplesDir());
        const std::string file = "/" + SafeFileName(name) + ".ini";
        fs::rename(FiguresDir() + file, ExamplesDir() + file);
    }
    std::string ExampleText(const std::string& stem) const {
        std::string text;
        EXPECT_TRUE(ReadWholeFile(ExamplesDir() + "/" + stem + ".ini", text));
        return text;
    }
    // Adds one press of Down as a step of its own. The 0 means that the key comes without a
    // character.
    static void Down(Timeline& t) {
        t.Do([](FakeInput& in) { in.Type(KEY_DOWN, 0); });
    }
    // The first number is the body, the eight after it are the parts beginning with the eyes, and
    // -1 stands for none. The three figures have different bodies, so a comparison tells which one
    // was loaded.
    const FigureChoices mine = Choices(1, {0, 0, 0, 0, 0, 0, 0, 0});
    const FigureChoices alpha = Choices(2, {2, 1, -1, 0, 1, 2, 0, 1});
    const FigureChoices beta = Choices(0, {1, -1, -1, 2, 2, 0, 1, 2});
};

TEST_F(FigureDialogTest, SaveWritesTheFigureAndItsPicture) {
    Pick(CategoryCharacter, 1);
    Pick(CategoryEyes, 2);
    // Pick counts the way the pickers do: choice 0 of a part is none and leaves the hat lines
    // empty, while choice 2 of the eyes is part 1, saved as "eyes 1". Bodies have no entry for
    // none, so choice 1 is Body 1.
    Pick(CategoryHat, 0);
    Timeline t;
    t.Type("Sam");
    t.Tap(KEY_ENTER);
    RunDialog("Save Figure", t);
    // The date can be compared word for word only because the fixture does not take it from the
    // running clock.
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
    // makecol packs the colour for the current colour depth, and getpixel answers in the depth of
    // the bitmap, so the comparison needs both to be the same.
    const int sky = makecol(161, 214, 255);
    EXPECT_NE(getpixel(picture, 64, 64), sky) << "the body covers the middle";
    int skyPixels = 0;
    for (int x = 0; x < 128; ++x) skyPixels += getpixel(picture, x, 2) == sky;
    // Row 2 lies close to the top edge. At least 101 of its 128 pixels must be sky, which leaves
    // room for 27 others.
    EXPECT_GT(skyPixels, 100) << "sky around the body";
    // The loaded bitmap belongs to the caller and has to be freed here.
    destroy_bitmap(picture);

    // Loaded again after other changes, the figure comes back exactly.
    const FigureChoices saved = Now();
    // Body and nose are changed first, so that the figure can match the saved one again only by
    // being loaded.
    Pick(CategoryCharacter, 0);
    Pick(CategoryNose, 3);
    Timeline load;
    // The list opens with its first row highlighted, and Sam is the one figure there, so Enter
    // alone loads it.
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
    // The editor still shows Body 0, which takes the place of the Body 2 saved at the start. That
    // proves the file was written anew.
    EXPECT_NE(FigureText("Sam").find("character_name = Body 0\n"), std::string::npos);
    EXPECT_TRUE(Logged("Saved figure Sam"));
}

TEST_F(FigureDialogTest, TheLastNameIsSelectedSoTypingReplacesIt) {
    session.lastFigureName = "My Figure";
    Timeline t;
    t.Type("con");
    t.Tap(KEY_ENTER);
    RunDialog("Save Figure", t);
    EXPECT_NE(FigureText("con").find("name = con\n"), std::string::npos);
    // This file would exist if the typed letters had been added to the selected name instead of
    // replacing it.
    EXPECT_FALSE(fs::exists(FiguresDir() + "/My Figurecon.ini"));
    EXPECT_EQ(session.lastFigureName, "con");

    // End (or an arrow key) keeps the name to add to it.
    Timeline keep;
    keep.Do([](FakeInput& in) { in.Type(KEY_END, 0); });
    // End drops the selection and puts the cursor behind "con", so the typed text is added and the
    // name becomes "con 2".
    keep.Type(" 2");
    keep.Tap(KEY_ENTER);
    RunDialog("Save Figure", keep);
    EXPECT_TRUE(fs::exists(FiguresDir() + "/con 2.ini"));
    EXPECT_TRUE(Logged("Saved figure con 2"));
}

TEST_F(FigureDialogTest, NamesTakeSixtyCharactersAndTheDialogSaysWhenOneIsCut) {
    // Thirty of one letter and thirty of another, so a name cut at the wrong end or to the wrong
    // length does not match.
    const std::string sixty = std::string(30, 'a') + std::string(30, 'b');
    Timeline t;
    // All at once: the box takes one key a frame.
    t.Do([sixty](FakeInput& in) {
        // Types 65 characters; the last five are one too many each and must be dropped.
        for (char c : sixty + "cdefg") in.Type(0, c);
    });
    // Empty steps that let the box read the queued characters before Enter arrives.
    for (int wait = 0; wait < 8; ++wait) t.Do([](FakeInput&) {});
    t.Tap(KEY_ENTER);
    RunDialog("Save Figure", t);
    EXPECT_TRUE(Logged("Saved figure " + sixty));
    EXPECT_TRUE(fs::exists(FiguresDir() + "/" + sixty + ".ini"));
    // Five characters were dropped, but the message is given once for the name, not once for each
    // key.
    EXPECT_EQ(LogCount("The name was cut to 60 characters"), 1);

    // A name from a file written by hand is cut as it is shown, and said so.
    ZUX_GetLog().lines.clear();
    // The box starts with the first 60 of these 80 characters. The notice has to come without any
    // typing, since the timeline holds just the Enter.
    session.lastFigureName = std::string(80, 'x');
    Timeline keep;
    keep.Tap(KEY_ENTER);
    RunDialog("Save Figure", keep);
    EXPECT_TRUE(Logged("Saved figure " + std::string(60, 'x')));
    EXPECT_EQ(LogCount("The name was cut to 60 characters"), 1);

    // A name that fits says nothing.
    ZUX_GetLog().lines.clear();
    Timeline plain;
    plain.Type("Sam");
    plain.Tap(KEY_ENTER);
    RunDialog("Save Figure", plain);
    EXPECT_TRUE(Logged("Saved figure Sam"));
    EXPECT_EQ(LogCount("The name was cut to 60 characters"), 0);
}

TEST_F(FigureDialogTest, TheReplaceQuestionNamesTheFigureTheFileHolds) {
    SaveFigure("a/b", "2026-01-01 10:00:00", Choices(1, {0, 0, 0, 0, 0, 0, 0, 0}));
    std::string folder, error;
    ASSERT_TRUE(FiguresFolder(folder, error));
    std::vector<std::string> asked;
    // Stands in for the question box: it notes the name it was asked about and answers no, which
    // SaveLocalFigure reports as Declined.
    const auto replace = [&asked](const std::string& name) {
        asked.push_back(name);
        return false;
    };
    // "a:b" is the same file as "a/b": the question names what would be lost.
    EXPECT_EQ(SaveLocalFigure(gGame, session, folder, "a:b", RgbaImage(), replace, error), SaveOutcome::Declined);
    EXPECT_EQ(asked, std::vector<std::string>{"a/b"});
    // Both names lose their middle character and end up as ab.ini. The no must leave the first
    // figure in it.
    EXPECT_NE(FigureText("ab").find("name = a/b\n"), std::string::npos);

    // A file that names no figure goes by its file name.
    ASSERT_TRUE(WriteFileAtomically(folder + "/cd.ini", "[figure]\n", error));
    EXPECT_EQ(SaveLocalFigure(gGame, session, folder, "c/d", RgbaImage(), replace, error), SaveOutcome::Declined);
    EXPECT_EQ(asked.back(), "cd");
}

TEST_F(FigureDialogTest, UnusableNamesAreRefusedAndNothingLandsOutsideTheFolder) {
    Timeline t;
    t.Tap(KEY_ENTER);  // empty
    t.Tap(KEY_ENTER);  // OK
    t.Type("../");
    t.Tap(KEY_ENTER);
    t.Tap(KEY_ENTER);  // OK
    // The refused name is still in the box after the message, so its three characters are erased
    // before the next try.
    t.Erase(3);
    t.Type("../x");
    t.Tap(KEY_ENTER);  // saved as x
    RunDialog("Save Figure", t);
    EXPECT_TRUE(Logged("Type a name for the figure"));
    EXPECT_TRUE(Logged("\"../\" cannot be a file name: use letters or digits"));
    // The figure keeps the name as it was typed; only the file name is reduced, here to "x".
    EXPECT_TRUE(Logged("Saved figure ../x"));
    EXPECT_TRUE(fs::exists(FiguresDir() + "/x.ini"));
    EXPECT_TRUE(fs::exists(FiguresDir() + "/x.png"));
    // One figure makes two files, x.ini and x.png. Counting the whole settings tree would also
    // show a file that landed outside the figures folder.
    EXPECT_EQ(FilesUnder(dir + "/settings"), 2);
    EXPECT_FALSE(fs::exists(dir + "/settings/x.ini"));

    Timeline slash;
    // The four characters erased are those of "../x".
    slash.Erase(4);  // the name starts as the last one saved
    slash.Type("a/b");
    slash.Tap(KEY_ENTER);
    RunDialog("Save Figure", slash);
    EXPECT_TRUE(fs::exists(FiguresDir() + "/ab.ini"));
    // The two files of x and the two of ab.
    EXPECT_EQ(FilesUnder(dir + "/settings"), 4);
}

TEST_F(FigureDialogTest, AFailedWriteIsShownAndWritesNothing) {
    // The figures folder cannot be made: a file has its name.
    std::string error;
    fs::create_directories(dir + "/settings");
    ASSERT_TRUE(WriteFileAtomically(dir + "/settings/figures", "", error));
    Timeline t;
    // The failure is shown before any name is asked for, so a single Enter for the message ends
    // the dialog.
    t.Tap(KEY_ENTER);  // OK
    RunDialog("Save Figure", t);
    EXPECT_TRUE(Logged("Unable to save the figure: Not a folder: " + dir + "/settings/figures"));
    fs::remove(dir + "/settings/figures");

    // The file's name is taken by a folder.
    fs::create_directories(FiguresDir() + "/Sam.ini/inner");
    Timeline u;
    u.Type("Sam");
    u.Tap(KEY_ENTER);
    // A folder called Sam.ini counts as a taken name, so the question comes first and the failure
    // follows the yes.
    u.Tap(KEY_ENTER);  // yes, replace
    u.Tap(KEY_ENTER);  // OK on the failure
    RunDialog("Save Figure", u);
    bool shown = false;
    for (const LogLine& line : ZUX_GetLog().lines)
        shown = shown || line.text.rfind("Unable to save the figure Sam: Unable to replace", 0) == 0;
    EXPECT_TRUE(shown);
    EXPECT_FALSE(Logged("Saved figure Sam"));
    // Folders are not counted, so zero means that neither a picture nor a half-written file was
    // left behind.
    EXPECT_EQ(FilesUnder(dir + "/settings"), 0);
}

TEST_F(FigureDialogTest, FailuresAreShownInErrorBoxes) {
    std::string error;
    fs::create_directories(dir + "/settings");
    ASSERT_TRUE(WriteFileAtomically(dir + "/settings/figures", "", error));
    const std::string folder = dir + "/settings/figures";
    // The dialog is started inside the lambda because it holds control while its box is open; the
    // helper has to watch the screen during that time.
    EXPECT_TRUE(ShowsTheWarningSign(input.fake, "Unable to save the figure: Not a folder: " + folder, 0, [&] {
        Press("Save Figure");
        RunPendingDialog(gGame, session);
    }));
    EXPECT_TRUE(ShowsTheWarningSign(input.fake, "Unable to list the saved figures: Not a folder: " + folder, 0, [&] {
        Press("Load Figure");
        RunPendingDialog(gGame, session);
    }));
}

TEST_F(FigureDialogTest, TheListOpensOnTheNewestAndDownEnterLoadsTheNext) {
    const FigureChoices oldest = Choices(1, {0, 0, 0, 0, 0, 0, 0, 0});
    const FigureChoices middle = Choices(2, {2, 1, -1, 0, 1, 2, 0, 1});
    const FigureChoices newest = Choices(0, {1, -1, -1, 2, 2, 0, 1, 2});
    // Saved in an order that is neither oldest nor newest first, so the order of the list has to
    // come from the dates.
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
    // With three rows, five presses of Down stop at row 2 and one Up leads to row 1, which is
    // Middle. If the highlight ran on past the end, the Up would not get there.
    for (int i = 0; i < 5; ++i) past.Do([](FakeInput& in) { in.Type(KEY_DOWN, 0); });
    past.Do([](FakeInput& in) { in.Type(KEY_UP, 0); });
    past.Tap(KEY_ENTER);
    RunDialog("Load Figure", past);
    EXPECT_EQ(Now(), middle);
    EXPECT_EQ(session.history.Size(), 2u) << "each load is one step (the same figure again is none)";
    // The history holds the steps to Newest and to Middle, so one undo goes back to Newest.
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
    // Two more frames, because an Esc still remembered from the dialog would make the editor quit
    // in one of them.
    EditorFrame(gGame, session);
    EditorFrame(gGame, session);
    EXPECT_FALSE(session.quit);
}

TEST_F(FigureDialogTest, DeleteAsksThenRemovesTheFigureAndItsPicture) {
    SaveFigure("Keep", "2025-01-01 10:00:00", Choices(1, {0, 0, 0, 0, 0, 0, 0, 0}));
    SaveFigure("Drop", "2026-01-01 10:00:00", Choices(2, {0, 0, 0, 0, 0, 0, 0, 0}));
    std::string error;
    // The picture only has to exist for this test. Its content is no image, and the list must open
    // all the same.
    ASSERT_TRUE(WriteFileAtomically(FiguresDir() + "/Drop.png", "png", error));
    Timeline t;
    // Drop is the newer figure, so it is the highlighted row when the list opens.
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
    // Keep was saved with body 1 and Drop with body 2, so this tells which of them the last Enter
    // loaded.
    EXPECT_EQ(Local().bodyIndex, 1);
}

TEST_F(FigureDialogTest, ADamagedFileIsRefusedAndChangesNothing) {
    SaveFigure("Good", "2025-01-01 10:00:00", Choices(2, {1, 1, 1, 1, 1, 1, 1, 1}));
    std::string error;
    // The file can be listed, as it has a name and a date, but it names no body, and that is what
    // loading refuses.
    ASSERT_TRUE(WriteFileAtomically(FiguresDir() + "/Bad.ini", "[figure]\nname = Bad\ndate = 2026-01-01 10:00:00\n", error));
    Pick(CategoryEyes, 3);
    const FigureChoices before = Now();
    // The pick above is a step of its own, so the size is compared with this count and not with
    // zero.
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
    // "eyes 1" is part 1. The hat that was not found becomes none, and so do the parts that the
    // file does not mention.
    EXPECT_EQ(Now(), Choices(2, {1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(Logged("Loaded figure Old")) << "a file naming no figure goes by its file name";
    EXPECT_EQ(session.lastFigureName, "Old");
}

TEST_F(FigureDialogTest, ExamplesComeAfterThePlayersOwnAndLoadLikeThem) {
    SaveExample("Beta", "2030-01-01 10:00:00", beta);  // newer than the player's own, and still after them
    // Newest first would put Beta ahead of Alpha. The checks below expect Alpha first, so the
    // examples do not follow the date order of the player's own figures.
    SaveExample("Alpha", "2020-01-01 10:00:00", alpha);
    SaveFigure("Mine", "2026-01-01 10:00:00", mine);

    Timeline first;
    first.Tap(KEY_ENTER);
    RunDialog("Load Figure", first);
    EXPECT_EQ(Now(), mine) << "the player's own figure is first and highlighted";

    Timeline second;
    Down(second);
    second.Tap(KEY_ENTER);
    RunDialog("Load Figure", second);
    EXPECT_EQ(Now(), alpha);
    EXPECT_TRUE(Logged("Loaded figure Alpha"));
    EXPECT_EQ(session.lastFigureName, "Alpha");

    Timeline last;
    // End goes to the last of the three rows, which is Beta.
    last.Do([](FakeInput& in) { in.Type(KEY_END, 0); });
    last.Tap(KEY_ENTER);
    RunDialog("Load Figure", last);
    EXPECT_EQ(Now(), beta);
    EXPECT_EQ(session.history.Size(), 3u) << "an example is one step like any figure";
    Press("Undo");
    // Each of the three loads changed the figure, so undoing the last one brings back Alpha.
    EXPECT_EQ(Now(), alpha);
}

TEST_F(FigureDialogTest, DeleteOnAnExampleIsRefusedAndTheFileStays) {
    SaveFigure("Mine", "2026-01-01 10:00:00", mine);
    SaveExample("Alpha", "2020-01-01 10:00:00", alpha);
    // The whole text is kept, so that any change to the example file would show, not just its
    // removal.
    const std::string shipped = ExampleText("Alpha");
    Timeline t;
    Down(t);
    t.Tap(KEY_DEL);
    t.Tap(KEY_ENTER);  // had Delete asked, this would be its Yes and the list would stay open
    RunDialog("Load Figure", t);
    EXPECT_TRUE(Logged("Examples cannot be deleted"));
    EXPECT_FALSE(Logged("Deleted figure Alpha"));
    EXPECT_EQ(ExampleText("Alpha"), shipped);
    EXPECT_EQ(Now(), alpha) << "the highlight stayed on the example, and Enter loaded it";
    EXPECT_TRUE(fs::exists(FiguresDir() + "/Mine.ini"));
}

TEST_F(FigureDialogTest, SavingALoadedExampleMakesAFigureOfThePlayersOwn) {
    SaveExample("Alpha", "2020-01-01 10:00:00", alpha);
    const std::string shipped = ExampleText("Alpha");
    Timeline load;
    load.Tap(KEY_ENTER);
    RunDialog("Load Figure", load);
    ASSERT_EQ(Now(), alpha);
    Pick(CategoryHat, 0);  // no hat
    const FigureChoices changed = Now();
    // Guards the checks below: if the pick had changed nothing, the player's Alpha and the example
    // could not be told apart.
    ASSERT_NE(changed, alpha);

    Timeline save;
    save.Erase(8);  // whatever name the box starts with
    save.Type("Alpha");
    save.Tap(KEY_ENTER);  // no figure of the player's own has the name: nothing asks
    RunDialog("Save Figure", save);
    EXPECT_TRUE(Logged("Saved figure Alpha"));
    EXPECT_NE(FigureText("Alpha").find("name = Alpha\n"), std::string::npos);
    EXPECT_EQ(ExampleText("Alpha"), shipped);
    // The saved picture must not land here either, so the folder is compared as a whole list of
    // names.
    EXPECT_EQ(FileNames(ExamplesDir()), (std::vector<std::string>{"Alpha.ini"}));

    Timeline own;
    own.Tap(KEY_ENTER);
    RunDialog("Load Figure", own);
    EXPECT_EQ(Now(), changed) << "the player's own Alpha comes first";
    Timeline example;
    // The two figures share a name, so the row decides: the player's own is row 0 and the example
    // row 1.
    Down(example);
    example.Tap(KEY_ENTER);
    RunDialog("Load Figure", example);
    EXPECT_EQ(Now(), alpha) << "and the example is still there after it";
}

TEST_F(FigureDialogTest, RunFromItsOwnFolderTheExamplesStayApartFromThePlayersFigures) {
    SaveExample("Sam", "2020-01-01 10:00:00", alpha);
    const std::string shipped = ExampleText("Sam");
    // The player's figures now go to figures/ under the working directory, while the examples are
    // in data/figures/. Both folders hold a Sam.ini, and saving or deleting one must not touch the
    // other.
    SetUserFilesRoot("");  // as run from build/dist: figures/ right beside data/figures/
    Pick(CategoryCharacter, 1);
    Timeline save;
    save.Erase(8);  // whatever name the box starts with
    save.Type("Sam");
    save.Tap(KEY_ENTER);
    RunDialog("Save Figure", save);
    EXPECT_TRUE(fs::exists(dir + "/figures/Sam.ini"));
    EXPECT_EQ(FileNames(ExamplesDir()), (std::vector<std::string>{"Sam.ini"}));
    EXPECT_EQ(ExampleText("Sam"), shipped);

    Timeline t;
    // Row 0 is the player's Sam and row 1 the example. Down leads to the example, where Del is
    // refused, and Up leads back to row 0, where Del asks. After the yes one row is left, and
    // Enter loads it.
    Down(t);
    t.Tap(KEY_DEL);  // the example: refused
    t.Do([](FakeInput& in) { in.Type(KEY_UP, 0); });
    t.Tap(KEY_DEL);    // the player's own
    t.Tap(KEY_ENTER);  // yes
    t.Tap(KEY_ENTER);  // loads the one left: the example
    RunDialog("Load Figure", t);
    EXPECT_TRUE(Logged("Examples cannot be deleted"));
    EXPECT_TRUE(Logged("Deleted figure Sam"));
    EXPECT_FALSE(fs::exists(dir + "/figures/Sam.ini"));
    EXPECT_EQ(ExampleText("Sam"), shipped);
    EXPECT_EQ(Now(), alpha);
}

TEST_F(FigureDialogTest, WithoutAnExampleFolderTheListIsThePlayersOwn) {
    SaveFigure("Old", "2025-01-01 10:00:00", beta);
    SaveFigure("Mine", "2026-01-01 10:00:00", mine);
    // The rest has a meaning only while the fixture makes no example folder, so the test stops
    // here if it does.
    ASSERT_FALSE(fs::exists(ExamplesDir()));
    Timeline t;
    t.Do([](FakeInput& in) { in.Type(KEY_END, 0); });
    t.Tap(KEY_DEL);
    t.Tap(KEY_ESC);  // no: an example there would have been refused, and this Esc would close the list
    t.Tap(KEY_ENTER);
    RunDialog("Load Figure", t);
    EXPECT_FALSE(Logged("Examples cannot be deleted"));
    EXPECT_EQ(Now(), beta) << "the last row is the player's oldest figure";
    EXPECT_TRUE(fs::exists(FiguresDir() + "/Old.ini"));
}

// The list widget on its own, at a known place.
class FigureListTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // A skip in the base class only returns from its own SetUp, so it has to be asked for here
        // before the list is set up.
        if (IsSkipped()) return;
        std::vector<SavedFigure> figures(7);
        for (size_t i = 0; i < figures.size(); ++i) {
            figures[i].name = "figure " + std::to_string(i);
            // No such file exists, so the rows have to work without a picture.
            figures[i].pngPath = dir + "/none.png";
        }
        // Room for three rows and 4 pixels more. With seven figures the top row can go no further
        // than 7 - 3 = 4.
        list.Setup(100, 60, 300, 3 * FigureList::kRowHeight + 4);
        list.SetFigures(figures, 0);
    }
    void TearDown() override {
        // The list is emptied first, while what the base class set up is still there.
        list.Clear();
        EditorFixture::TearDown();
    }
    // One whole frame with a single Update. Returns the index of the figure clicked, or -1 for
    // none.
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
    // Four keys are queued before one frame, and a single Update has to take them all.
    for (int i = 0; i < 4; ++i) input->Type(KEY_DOWN, 0);
    Frame();
    EXPECT_EQ(list.Highlighted(), 4);
    // Row 4 has to be the last of the three shown, so the list scrolls just far enough to show
    // rows 2 to 4.
    EXPECT_EQ(list.Top(), 2);
    input->Type(KEY_END, 0);
    Frame();
    EXPECT_EQ(list.Highlighted(), 6);
    EXPECT_EQ(list.Top(), 4);
    input->Type(KEY_PGUP, 0);
    Frame();
    // A page is three rows, so the highlight goes from 6 to 3, and the top moves up only as far as
    // is needed to show it.
    EXPECT_EQ(list.Highlighted(), 3);
    EXPECT_EQ(list.Top(), 3);
    input->Type(KEY_HOME, 0);
    // Home has already reached row 0, so this Up must stay there and not run below zero.
    input->Type(KEY_UP, 0);
    Frame();
    EXPECT_EQ(list.Highlighted(), 0);
    EXPECT_EQ(list.Top(), 0);
}

TEST_F(FigureListTest, TheWheelScrollsAndAClickPicksTheRowUnderIt) {
    input->mz -= 2;  // towards the user: down
    Frame();
    EXPECT_EQ(list.Top(), 2);
    // Ten more steps would lead from 2 to 12; the top is held at 4.
    input->mz -= 10;
    Frame();
    EXPECT_EQ(list.Top(), 4) << "no further than the last row";
    input->mz += 1;
    Frame();
    EXPECT_EQ(list.Top(), 3);

    // RowY takes the place on the screen, not the figure's index. With the top at 3, place 1 shows
    // figure 4, the index the release answers below.
    input->Move(200, list.RowY(1) + 20);
    EXPECT_EQ(Frame(), -1) << "hovering is no click";
    input->Press();
    EXPECT_EQ(Frame(), -1) << "nothing while held";
    EXPECT_EQ(Frame(), -1);
    input->Release();
    EXPECT_EQ(Frame(), 4);
    input->Move(200, list.RowY(3) + 20);  // below the rows
    input->Press();
    EXPECT_EQ(Frame(), -1);
    input->Release();
    EXPECT_EQ(Frame(), -1);
}

TEST_F(FigureListTest, ARowLetGoOverAnotherRowIsNotPicked) {
    input->Move(200, list.RowY(0) + 20);
    input->Press();
    EXPECT_EQ(Frame(), -1);
    // The pointer moves two rows down with the button still held. Neither the row that was pressed
    // nor the one under the release may count as clicked.
    input->Move(200, list.RowY(2) + 20);
    EXPECT_EQ(Frame(), -1);
    input->Release();
    EXPECT_EQ(Frame(), -1);
    input->Press();
    EXPECT_EQ(Frame(), -1);
    input->Release();
    EXPECT_EQ(Frame(), 2) << "a press of its own picks it";
}

TEST_F(FigureListTest, AnExampleSaysSoInAQuieterColour) {
    std::vector<SavedFigure> figures = list.Figures();
    for (SavedFigure& figure : figures) figure.date = "2026-01-01 10:00:00";
    // The second and third rows become examples, and the highlight goes to the third. The three
    // rows then show a player's own figure, a plain example and a highlighted one.
    figures[1].example = figures[2].example = true;
    list.SetFigures(figures, 2);
    // The darkest and the lightest grey where row `slot` shows its date or
    // mark (the small font is smoothed, so its edges blend).
    struct Span {
        int darkest = 255, lightest = 0;
    };
    const auto span = [&](int slot) {
        Span s;
        // Starts below the line with the name and, across, right of the picture, because the black
        // of the name would otherwise count as the darkest pixel. The right end, 390, stays ten
        // pixels inside the list, which ends at 400.
        for (int y = list.RowY(slot) + 12 + ZUX_TextHeight(); y < list.RowY(slot) + FigureList::kRowHeight - 2; ++y)
            for (int x = 100 + 12 + FigureList::kPictureSide; x < 390; ++x) {
                // Red alone is enough, since the three parts of a grey are equal.
                const int r = ReadPixel(x, y).r;
                s.darkest = std::min(s.darkest, r);
                s.lightest = std::max(s.lightest, r);
            }
        return s;
    };
    ZUX_BeginFrame();
    list.Update();
    // The pixels are read after Update has drawn the rows and before the frame is ended.
    const Span own = span(0), example = span(1), lit = span(2);
    ZUX_EndFrame();
    EXPECT_LT(own.darkest, 40) << "the player's own: its date in black";
    EXPECT_GE(example.darkest, 100) << "an example: grey, never black";
    EXPECT_LT(example.darkest, 140) << "and written";
    EXPECT_GT(lit.lightest, 150) << "a highlighted example: written";
    EXPECT_LE(lit.lightest, 212) << "paler than the blue, and not the white of a name or date";
}

// The examples shipped in build/dist/data/figures: enough of them, each read whole, every part found in the shipped
// catalogues, each with its picture, and offered after the player's own.
TEST(ShippedExampleFigures, EveryOneIsWholeInTheShippedContent) {
    const std::string dist = DistDir();
    // Checked before the skip, so that a missing folder fails the test even where there is no
    // display.
    ASSERT_TRUE(fs::is_directory(dist + "/data/figures")) << "the shipped content has example figures";
    if (!EnsureToolkit()) GTEST_SKIP() << "no display";
    fixture::ScopedChdir cd(dist);
    // The shipped catalogues go into a GameData of their own, so gGame stays as it is for the
    // other tests.
    auto game = std::make_unique<GameData>();
    CatalogueOptions withoutDisplay;
    withoutDisplay.display = false;
    ASSERT_TRUE(LoadAllCatalogues(*game, withoutDisplay)) << game->loadError;

    const std::vector<SavedFigure> examples = ListExampleFigures(kExampleFiguresFolder);
    EXPECT_GE(examples.size(), 8u);
    std::set<std::string> names;
    for (const SavedFigure& example : examples) {
        SCOPED_TRACE(example.iniPath);
        EXPECT_TRUE(example.example);
        // insert reports false in second when the name is in the set already, so two examples with
        // the same name fail here.
        EXPECT_TRUE(names.insert(example.name).second) << "two examples called " << example.name;
        FigureRecord record;
        std::string error;
        ASSERT_TRUE(ReadSavedFigure(example.iniPath, record, error)) << error;
        const ResolvedFigure resolved = ResolveFigure(*game, record);
        // The names of missing entries are compared with an empty list, so a failure prints which
        // ones the catalogues lack.
        EXPECT_EQ(resolved.missing, std::vector<std::string>());
        EXPECT_GE(resolved.index[CategoryCharacter], 0);
        std::string reason;
        BITMAP* picture = LoadImageBitmap(example.pngPath, reason);
        ASSERT_NE(picture, nullptr) << example.pngPath << ": " << reason;
        EXPECT_EQ(picture->w, kFigurePictureSize);
        EXPECT_EQ(picture->h, kFigurePictureSize);
        destroy_bitmap(picture);
    }

    const std::string own = MakeTempDir();
    std::string error;
    FigureRecord record = DescribeFigure(*game, PlayerInfo());
    record.name = "Mine";
    // An early date, so that the figure has to come first for being the player's own and not for
    // being the newest.
    record.date = "2001-01-01 00:00:00";
    ASSERT_TRUE(WriteSavedFigure(own, "Mine", record, RgbaImage(), error)) << error;
    const std::vector<SavedFigure> offered = ListFiguresToLoad(own, kExampleFiguresFolder);
    // The player's one figure and the examples, with none lost or listed twice.
    ASSERT_EQ(offered.size(), examples.size() + 1);
    EXPECT_EQ(offered[0].name, "Mine");
    EXPECT_FALSE(offered[0].example);
    UnloadAllCatalogues(*game);
}

}  // namespace
