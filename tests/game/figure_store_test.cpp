// Saved figure files through the real file system: save and load again,
// catalogues changed in between, damaged files, folders that cannot be
// written, unsafe names, the newest-first list and removal; and the example
// figures listed after the player's own, never removed.
#include <gtest/gtest.h>
#include "game/figure_store.h"
#include "platform/file_path.h"
#include "platform/user_files.h"
#include "platform/temporary_files.h"
#include "support/file_faults.h"
#include "support/fixture_catalogue.h"
#include "support/gl_env.h"
#include "support/peak_memory.h"
#include "support/named_records.h"
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A square picture with all its bytes, alpha included, at one value. Saves with different shades
// give different files, which is how the tests tell an old picture from a new one.
RgbaImage Picture(uint8_t shade = 200) {
    RgbaImage image;
    image.width = image.height = kFigurePictureSize;
    image.pixels.assign(static_cast<size_t>(image.width * image.height * 4), shade);
    return image;
}

// The result of the read is not checked here, so callers have to compare the text or check its
// size.
std::string Read(const std::string& path) {
    std::string text;
    ReadWholeFile(path, text);
    return text;
}

class FigureStoreTest : public ::testing::Test {
protected:
    // The root must be set before FiguresFolder is asked, because the folder lies below it. The
    // real path matters where tests compare names with those in the log of file calls.
    void SetUp() override {
        root = fs::canonical(MakeTempDir()).string();  // as the file-system calls name it
        SetUserFilesRoot(root + "/settings");
        std::string error;
        ASSERT_TRUE(FiguresFolder(folder, error)) << error;
        FillNamedRecords(game, 4);
        player.bodyIndex = 2;
        // In category order: eyes 1, no ears, nose 3, mouth 0, eyebrows 2, no moustache, feet 1,
        // hat 3. First entries, last entries and "none" are all among them.
        const int parts[kPartCount] = {1, -1, 3, 0, 2, -1, 1, 3};
        for (int p = 0; p < kPartCount; ++p) player.partIndex[p] = parts[p];
    }
    // The root is a setting of the whole program and would otherwise go on naming this test's
    // folder.
    void TearDown() override { SetUserFilesRoot(""); }

    // Describes the player as it is at the time of the call, so a test changes the player first
    // and then asks for the record.
    FigureRecord Record(const std::string& name, const std::string& date) const {
        FigureRecord record = DescribeFigure(game, player);
        record.name = name;
        record.date = date;
        return record;
    }
    // Returns void because ASSERT_TRUE needs that. A failure ends this helper but not the test
    // that called it.
    void Save(const std::string& stem, const FigureRecord& record) {
        std::string error;
        ASSERT_TRUE(WriteSavedFigure(folder, stem, record, Picture(), error)) << error;
    }
    // Counts regular files at any depth and leaves folders out, so an empty folder adds nothing.
    static int FilesUnder(const std::string& dir) {
        int n = 0;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) n += entry.is_regular_file();
        return n;
    }

    std::string root, folder;
    GameData game;
    PlayerInfo player;
};

TEST_F(FigureStoreTest, SaveThenLoadGivesTheSameFigure) {
    EXPECT_EQ(folder, root + "/settings/figures");
    Save("Sunday best", Record("Sunday best", "2026-03-01 10:00:00"));
    const std::vector<SavedFigure> list = ListSavedFigures(folder);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "Sunday best");
    EXPECT_EQ(list[0].iniPath, folder + "/Sunday best.ini");
    EXPECT_EQ(list[0].date, "2026-03-01 10:00:00");

    FigureRecord loaded;
    std::string error;
    ASSERT_TRUE(ReadSavedFigure(list[0].iniPath, loaded, error)) << error;
    const ResolvedFigure resolved = ResolveFigure(game, loaded);
    EXPECT_TRUE(resolved.missing.empty());
    EXPECT_EQ(resolved.index[CategoryCharacter], player.bodyIndex);
    for (int c = CategoryEyes; c < kCategoryCount; ++c)
        EXPECT_EQ(resolved.index[c], player.Part(static_cast<PartCategory>(c))) << c;

    // The picture beside it is a 128 x 128 PNG.
    const std::string png = Read(folder + "/Sunday best.png");
    // A PNG starts with 8 signature bytes, then the length and type of the header chunk, 4 bytes
    // each. Width is therefore at byte 16 and height at 20, and 24 bytes are needed to read both.
    ASSERT_GE(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // PNG numbers have the high byte first. The cast to uint8_t matters because char may be
    // signed: the byte 0x80 of 128 would otherwise count as -128.
    const auto be32 = [&](size_t at) {
        return (static_cast<uint8_t>(png[at]) << 24) | (static_cast<uint8_t>(png[at + 1]) << 16) |
               (static_cast<uint8_t>(png[at + 2]) << 8) | static_cast<uint8_t>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 128);
    EXPECT_EQ(be32(20), 128);
}

TEST_F(FigureStoreTest, ReorderedCataloguesStillFindEveryPart) {
    Save("a", Record("a", "2026-03-01 10:00:00"));
    GameData reordered;
    FillNamedRecords(reordered, 4);
    // Moves the chosen entries: body 2 goes to index 1, eyes 1 to 2, hat 3 to 2 and mouth 0 to 2.
    // The checks below therefore compare names, since a saved index would now find another entry.
    std::reverse(reordered.characters.begin(), reordered.characters.end());
    std::reverse(reordered.eyes.begin(), reordered.eyes.end());
    std::rotate(reordered.hats.begin(), reordered.hats.begin() + 1, reordered.hats.end());
    std::swap(reordered.mouths[0], reordered.mouths[2]);
    FigureRecord loaded;
    std::string error;
    ASSERT_TRUE(ReadSavedFigure(folder + "/a.ini", loaded, error)) << error;
    const ResolvedFigure resolved = ResolveFigure(reordered, loaded);
    EXPECT_TRUE(resolved.missing.empty());
    EXPECT_EQ(reordered.characters[static_cast<size_t>(resolved.index[CategoryCharacter])].name, "body 2");
    EXPECT_EQ(reordered.eyes[static_cast<size_t>(resolved.index[CategoryEyes])].name, "eyes 1");
    EXPECT_EQ(reordered.hats[static_cast<size_t>(resolved.index[CategoryHat])].name, "hat 3");
    EXPECT_EQ(reordered.mouths[static_cast<size_t>(resolved.index[CategoryMouth])].name, "mouth 0");
    EXPECT_EQ(resolved.index[CategoryEars], -1);
}

TEST_F(FigureStoreTest, AnEntryNoLongerThereIsNamedAndLeftAsNone) {
    Save("a", Record("a", "2026-03-01 10:00:00"));
    game.noses.pop_back();  // nose 3 is gone
    FigureRecord loaded;
    std::string error;
    ASSERT_TRUE(ReadSavedFigure(folder + "/a.ini", loaded, error));
    const ResolvedFigure resolved = ResolveFigure(game, loaded);
    EXPECT_EQ(resolved.index[CategoryNose], -1);
    // The first "nose" is the category and "nose 3" is the entry's own name.
    EXPECT_EQ(resolved.missing, (std::vector<std::string>{"nose nose 3 (nose3.ms3d)"}));
    EXPECT_EQ(resolved.index[CategoryHat], 3);
}

TEST_F(FigureStoreTest, DamagedFilesAreRefusedWithAReason) {
    // The explicit length of 24 keeps the three zero bytes, at which a C string would end.
    const std::pair<std::string, std::string> cases[] = {
        {"", "no [figure] section"},
        {"[figure]\nname = x\n", "no body"},
        {std::string("[figure]\ncharacter = \0\0\0", 24), "the file is not text"},
        {std::string(100000, 'x'), "the file is too long"},
    };
    for (const auto& c : cases) {
        std::string error;
        // All cases go to the same file, which is why the list at the end has one entry.
        ASSERT_TRUE(WriteFileAtomically(folder + "/bad.ini", c.first, error));
        FigureRecord record;
        EXPECT_FALSE(ReadSavedFigure(folder + "/bad.ini", record, error));
        EXPECT_EQ(error, c.second);
    }
    FigureRecord record;
    std::string error;
    EXPECT_FALSE(ReadSavedFigure(folder + "/missing.ini", record, error));
    EXPECT_EQ(error, "the file cannot be read");
    // A damaged file is still listed, by its file name and time.
    const std::vector<SavedFigure> list = ListSavedFigures(folder);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "bad");
    // The file holds no date that can be read, so this one is made from the file's time and must
    // still have the usual form, which the sorting of the list relies on.
    EXPECT_TRUE(IsDateText(list[0].date));
}

TEST_F(FigureStoreTest, FoldersThatCannotBeWrittenSayWhyAndWriteNothing) {
    // The figures folder is a file.
    const std::string other = MakeTempDir();
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(other + "/figures", "not a folder", error));
    // The root now has a plain file where the figures folder belongs. FiguresFolder must report
    // that and leave the file in place of making a folder.
    SetUserFilesRoot(other);
    std::string blocked;
    EXPECT_FALSE(FiguresFolder(blocked, error));
    EXPECT_NE(error.find("Not a folder"), std::string::npos) << error;

    // The figure's file name is taken by a folder: the write fails and
    // neither it nor a picture is written.
    ASSERT_TRUE(fs::create_directories(folder + "/taken.ini/inner"));
    // A file cannot be renamed over a folder. The picture is put in place before the text, so this
    // late failure must also take the picture out again.
    EXPECT_FALSE(WriteSavedFigure(folder, "taken", Record("taken", "2026-03-01 10:00:00"), Picture(), error));
    EXPECT_NE(error.find("Unable to replace"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(folder + "/taken.png"));
    EXPECT_EQ(FilesUnder(folder), 0);

    if (geteuid() != 0) {  // permissions do not stop the superuser
        // 0500 allows listing and entering the folder but not creating files in it, so the save
        // fails when it first writes.
        ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
        EXPECT_FALSE(WriteSavedFigure(folder, "a", Record("a", "2026-03-01 10:00:00"), Picture(), error));
        EXPECT_NE(error.find("Unable to write"), std::string::npos) << error;
        // Write permission is given back so that the folder can be changed again later.
        chmod(folder.c_str(), 0755);
    }
}

TEST_F(FigureStoreTest, NamesWithPathCharactersStayInTheFolder) {
    for (const char* typed : {"../x", "a/b", "..\\..\\c", "/etc/d"}) {
        // Path characters are dropped from the file name: "a/b" gives "ab" and "..\\..\\c" gives
        // "c". The typed text is still stored as the figure's name.
        const std::string stem = SafeFileName(typed);
        ASSERT_FALSE(stem.empty()) << typed;
        Save(stem, Record(typed, "2026-03-01 10:00:00"));
    }
    EXPECT_EQ(SafeFileName(""), "");
    // Nothing is left once the dots and the slash are gone. A caller has to treat an empty result
    // as no usable name.
    EXPECT_EQ(SafeFileName("../"), "");
    // Counted from the root, not from the figures folder. Together with the loop below this shows
    // that no file went elsewhere: one outside the root would make the count too small.
    EXPECT_EQ(FilesUnder(root), 8) << "four figures and their pictures, all in the folder";
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(entry.path().parent_path().string(), folder) << entry.path();
    }
    const std::vector<SavedFigure> list = ListSavedFigures(folder);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].stem, "ab");  // equal dates: by file name
    EXPECT_EQ(list[1].stem, "c");
    bool found = false;
    for (const SavedFigure& f : list) found = found || (f.stem == "ab" && f.name == "a/b");
    EXPECT_TRUE(found) << "the typed name is kept inside the file";
}

TEST_F(FigureStoreTest, ListIsNewestFirstByDateThenByFileTime) {
    Save("old", Record("Old", "2025-01-01 00:00:00"));
    Save("new", Record("New", "2026-06-01 12:00:00"));
    Save("mid", Record("Mid", "2025-06-01 12:00:00"));
    // Without a usable date the file's own time counts.
    std::string error;
    // This is not in the form that IsDateText accepts, so the list has to use the file's time
    // instead.
    FigureRecord undated = Record("Undated", "last tuesday");
    Save("undated", undated);
    // Set far back, so that the file sorts behind "Old". With its real time, the moment of the
    // test, it could come out near the top.
    fs::last_write_time(folder + "/undated.ini",
                        fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 30));
    const std::vector<SavedFigure> list = ListSavedFigures(folder);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].name, "New");
    EXPECT_EQ(list[1].name, "Mid");
    EXPECT_EQ(list[2].name, "Old");
    EXPECT_EQ(list[3].name, "Undated");
    EXPECT_TRUE(IsDateText(list[3].date));
    // Comparing as text works because the year comes first and the fields have fixed widths.
    EXPECT_LT(list[3].date, "2000");  // thirty years back
}

TEST_F(FigureStoreTest, DeleteRemovesTheFigureAndItsPicture) {
    Save("a", Record("a", "2026-03-01 10:00:00"));
    // The dates are equal, so the file name decides the order and list[0] is "a".
    Save("b", Record("b", "2026-03-01 10:00:00"));
    std::vector<SavedFigure> list = ListSavedFigures(folder);
    ASSERT_EQ(list.size(), 2u);
    std::string error;
    ASSERT_TRUE(DeleteSavedFigure(list[0], error)) << error;
    EXPECT_FALSE(fs::exists(folder + "/a.ini"));
    EXPECT_FALSE(fs::exists(folder + "/a.png"));
    EXPECT_TRUE(fs::exists(folder + "/b.png"));
    list = ListSavedFigures(folder);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].stem, "b");
}

TEST_F(FigureStoreTest, ASaveWithoutAPictureTakesTheOldPictureAway) {
    Save("a", Record("a", "2026-03-01 10:00:00"));
    ASSERT_TRUE(fs::exists(folder + "/a.png"));
    player.bodyIndex = 0;
    std::string error;
    // An empty image means there is no picture for this figure. The old one must go, because it
    // would show the body chosen before.
    ASSERT_TRUE(WriteSavedFigure(folder, "a", Record("a", "2026-03-02 10:00:00"), RgbaImage(), error)) << error;
    EXPECT_FALSE(fs::exists(folder + "/a.png"));
    EXPECT_NE(Read(folder + "/a.ini").find("character = body0.ms3d\n"), std::string::npos);
}

TEST_F(FigureStoreTest, AFailureAtAnyStepKeepsTheOldPairWhole) {
    Save("a", Record("Old", "2026-03-01 10:00:00"));
    const std::string ini = folder + "/a.ini", png = folder + "/a.png";
    const std::string oldText = Read(ini), oldPicture = Read(png);
    struct Case {
        const char* what;
        FileFaults::Call call;
        std::string pathEnd;
        int error;
    };
    // One failure for each step of a save: write both temporaries, sync them, keep the old files
    // under backup names, rename the new ones into place, sync the folder. The path picks the
    // file: temporary, backup or final name.
    const Case cases[] = {
        {"disk full on the picture", FileFaults::Write, TemporaryName(png), ENOSPC},
        {"disk full on the text", FileFaults::Write, TemporaryName(ini), ENOSPC},
        {"the picture's sync", FileFaults::SyncFile, TemporaryName(png), EIO},
        {"the text's sync", FileFaults::SyncFile, TemporaryName(ini), EIO},
        {"keeping the old picture", FileFaults::Link, BackupName(png), EIO},
        {"keeping the old text", FileFaults::Link, BackupName(ini), EIO},
        {"renaming the picture", FileFaults::Rename, png, EIO},
        {"renaming the text", FileFaults::Rename, ini, EIO},
        {"syncing the folder", FileFaults::SyncFolder, folder, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so that a failure set for one step does not carry over to the
        // next.
        FileFaults faults;
        faults.Fail(c.call, c.pathEnd, c.error);
        std::string error;
        // Name, date and shade all differ from the old save, so a file that was replaced by
        // mistake shows up in the comparisons.
        EXPECT_FALSE(WriteSavedFigure(folder, "a", Record("New", "2026-03-02 10:00:00"), Picture(90), error));
        EXPECT_NE(error.find(std::strerror(c.error)), std::string::npos) << error;
        // Both halves must be the old ones. When the text's rename or the folder's sync fails, the
        // new picture is already in place, so the old picture has to be brought back.
        EXPECT_EQ(Read(ini), oldText);
        EXPECT_EQ(Read(png), oldPicture);
        EXPECT_EQ(FileNames(folder), (std::vector<std::string>{"a.ini", "a.png"})) << "no temporary is left";
    }
    // Without hard links the old files are moved aside instead, and still come back.
    for (const Case& c : cases) {
        // Linking already fails throughout this round, so a separate link failure would add
        // nothing.
        if (c.call == FileFaults::Link) continue;
        SCOPED_TRACE(std::string("without hard links: ") + c.what);
        FileFaults faults;
        // EPERM is what Linux reports when a file system has no hard links. The large count makes
        // every link of this save fail, so the save must take its other way of keeping the old
        // files.
        faults.Fail(FileFaults::Link, "", EPERM, 1000);
        faults.Fail(c.call, c.pathEnd, c.error);
        std::string error;
        EXPECT_FALSE(WriteSavedFigure(folder, "a", Record("New", "2026-03-02 10:00:00"), Picture(90), error));
        EXPECT_EQ(Read(ini), oldText);
        EXPECT_EQ(Read(png), oldPicture);
        EXPECT_EQ(FileNames(folder), (std::vector<std::string>{"a.ini", "a.png"}));
    }
}

TEST_F(FigureStoreTest, AFailedFirstSaveLeavesNothingAndAFailedSaveWithoutAPictureKeepsTheOldOne) {
    {
        // The inner block ends the faults before the next save, which has to succeed.
        FileFaults faults;
        faults.Fail(FileFaults::Rename, folder + "/new.ini", EIO);
        std::string error;
        EXPECT_FALSE(WriteSavedFigure(folder, "new", Record("New", "2026-03-01 10:00:00"), Picture(), error));
        EXPECT_TRUE(FileNames(folder).empty()) << "the picture that went in first is taken out again";
    }
    Save("a", Record("Old", "2026-03-01 10:00:00"));
    const std::string oldPicture = Read(folder + "/a.png");
    FileFaults faults;
    faults.Fail(FileFaults::Rename, folder + "/a.ini", EIO);
    std::string error;
    // Without a new picture the save has to remove the old one, but that must not last if the text
    // does not get its name. Otherwise the old figure would be left without its picture.
    EXPECT_FALSE(WriteSavedFigure(folder, "a", Record("New", "2026-03-02 10:00:00"), RgbaImage(), error));
    EXPECT_EQ(Read(folder + "/a.png"), oldPicture);
    EXPECT_EQ(FileNames(folder), (std::vector<std::string>{"a.ini", "a.png"}));
}

TEST_F(FigureStoreTest, ASaveIsDurable) {
    Save("a", Record("Old", "2026-03-01 10:00:00"));
    // With no failure set, this just records the calls. It is created after the first save, so the
    // log holds the second one alone.
    FileFaults faults;
    Save("a", Record("New", "2026-03-02 10:00:00"));
    // Gives the place of a call in the log, so that comparing two places compares their order. A
    // call that is not found fails the test here.
    const auto at = [&](const std::string& entry) {
        const auto found = std::find(faults.log.begin(), faults.log.end(), entry);
        EXPECT_NE(found, faults.log.end()) << entry;
        return found - faults.log.begin();
    };
    const std::string ini = folder + "/a.ini", png = folder + "/a.png";
    // Both are on disk before either takes its name; the names are on disk before the save counts as done.
    EXPECT_LT(at("sync-file " + TemporaryName(png)), at("rename " + TemporaryName(png) + " " + png));
    // The text's sync comes before the picture's rename too. A rename can reach the disk before
    // the data it points at, so syncing later could leave a half-written file under the final name
    // after a crash.
    EXPECT_LT(at("sync-file " + TemporaryName(ini)), at("rename " + TemporaryName(png) + " " + png));
    EXPECT_LT(at("rename " + TemporaryName(png) + " " + png), at("rename " + TemporaryName(ini) + " " + ini));
    // On POSIX systems a rename is sure to survive a crash only once its folder is synced, so this
    // has to be the last of these steps.
    EXPECT_LT(at("rename " + TemporaryName(ini) + " " + ini), at("sync-folder " + folder));
    EXPECT_NE(Read(ini).find("name = New"), std::string::npos);
    EXPECT_EQ(FileNames(folder), (std::vector<std::string>{"a.ini", "a.png"}));
}

TEST_F(FigureStoreTest, ASaveClearsAwayWhatAKilledSaveLeft) {
    // A save killed half way two hours ago (which writers count as gone: platform tests).
    const std::string left = TemporaryName(folder + "/b.ini");
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(left, "half", error)) << error;
    // The age is what marks the file as left behind: a fresh temporary could belong to a save that
    // is still running.
    fs::last_write_time(left, fs::file_time_type::clock::now() - std::chrono::hours(2));
    // The save of "a" also removes the temporary of "b", so the clearing covers the folder and not
    // just the file being saved.
    Save("a", Record("a", "2026-03-01 10:00:00"));
    EXPECT_EQ(FileNames(folder), (std::vector<std::string>{"a.ini", "a.png"}));
}

TEST_F(FigureStoreTest, AFigureWithoutANameIsListedByItsFileName) {
    std::string error;
    // The name key is there but empty. The list then shows the file name without its ending, and
    // still takes the date from the text.
    ASSERT_TRUE(WriteFileAtomically(folder + "/Plain.ini",
                                    "[figure]\nname =\ndate = 2026-03-01 10:00:00\ncharacter = body0.ms3d\n", error));
    ASSERT_TRUE(WriteFileAtomically(folder + "/Marked.ini",
                                    "\xEF\xBB\xBF[figure]\nname = Marked one\ndate = 2026-03-02 10:00:00\n"
                                    "character = body0.ms3d\n",
                                    error));
    const std::vector<SavedFigure> list = ListSavedFigures(folder);
    ASSERT_EQ(list.size(), 2u);
    // If the mark hid the section, the name would be "Marked" from the file and the date would
    // come from the file's time.
    EXPECT_EQ(list[0].name, "Marked one") << "a byte order mark does not hide the section";
    EXPECT_EQ(list[0].date, "2026-03-02 10:00:00");
    EXPECT_EQ(list[1].name, "Plain");
    EXPECT_EQ(list[1].date, "2026-03-01 10:00:00") << "the file was read";
}

TEST_F(FigureStoreTest, AHugeFileIsRefusedBeforeItIsRead) {
    const std::string path = folder + "/huge.ini";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(path, "[figure]\ncharacter = body0.ms3d\n", error));
    fs::resize_file(path, 1ull << 30);  // sparse: reading it would take a gigabyte
    FigureRecord record;
    // The peak of a process does not go down again, so the difference is what this call added.
    // Reading the file would add about a gigabyte, far above the 64 MB allowed here.
    const long peakBefore = PeakMemoryKb();
    EXPECT_FALSE(ReadSavedFigure(path, record, error));
    EXPECT_EQ(error, "the file is too long");
    EXPECT_LT(PeakMemoryKb() - peakBefore, 64 * 1024) << "the file was not read";
    // Shows that the limit itself is allowed. The file is its short text followed by the zero
    // bytes that resizing added, so it passes the length check and fails the text check.
    fs::resize_file(path, kMaxFigureTextBytes);  // the longest allowed is read, and then refused as not text
    EXPECT_FALSE(ReadSavedFigure(path, record, error));
    EXPECT_EQ(error, "the file is not text");
}

// The examples beside the user's folder, in a folder of their own.
class ExampleFiguresTest : public FigureStoreTest {
protected:
    // The base SetUp has to run first, because it creates the root. The examples lie under data/,
    // outside the settings folder that holds the player's figures.
    void SetUp() override {
        FigureStoreTest::SetUp();
        examples = root + "/data/figures";
        ASSERT_TRUE(fs::create_directories(examples));
    }
    // Uses the same writer as the player's saves, so an example differs in its folder and not in
    // its format.
    void Example(const std::string& stem, const FigureRecord& record) {
        std::string error;
        ASSERT_TRUE(WriteSavedFigure(examples, stem, record, Picture(), error)) << error;
    }
    // Reduces a list to names with a mark for examples, so that order and marking are checked in
    // one comparison.
    static std::vector<std::string> Rows(const std::vector<SavedFigure>& list) {
        std::vector<std::string> rows;
        for (const SavedFigure& f : list) rows.push_back(f.name + (f.example ? " (example)" : ""));
        return rows;
    }
    std::string examples;
};

TEST_F(ExampleFiguresTest, ExamplesFollowTheOwnFiguresByNameAndAreMarked) {
    Save("zed", Record("Zed", "2025-01-01 10:00:00"));
    Save("amy", Record("Amy", "2026-01-01 10:00:00"));
    // Dated later than every own figure, and still after them.
    Example("bob", Record("bob", "2030-01-01 10:00:00"));
    Example("cat", Record("Cat", "2020-01-01 10:00:00"));
    Example("apple", Record("apple", "2021-01-01 10:00:00"));
    std::string error;
    // A figure without a body cannot be read, so it is listed by its file name "broken" and not by
    // the name x inside it.
    ASSERT_TRUE(WriteFileAtomically(examples + "/broken.ini", "[figure]\nname = x\n", error));
    ASSERT_TRUE(WriteFileAtomically(examples + "/notes.txt", "not a figure", error));

    const std::vector<SavedFigure> list = ListFiguresToLoad(folder, examples);
    // The player's figures come first, newest first, and then the examples by name. Capitals do
    // not count: "Cat" follows "broken", although a plain byte comparison would put it before
    // "apple".
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"Amy", "Zed", "apple (example)", "bob (example)",
                                                    "broken (example)", "Cat (example)"}));
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].iniPath, folder + "/amy.ini");
    EXPECT_EQ(list[3].iniPath, examples + "/bob.ini");
    // The picture's path must point at the examples folder as well, or the list would show a
    // picture of the player's with the same file name.
    EXPECT_EQ(list[3].pngPath, examples + "/bob.png");
    FigureRecord loaded;
    ASSERT_TRUE(ReadSavedFigure(list[3].iniPath, loaded, error)) << error;
    EXPECT_EQ(ResolveFigure(game, loaded).index[CategoryCharacter], player.bodyIndex);
    EXPECT_FALSE(ReadSavedFigure(list[4].iniPath, loaded, error)) << "a damaged example is listed and refused";
    EXPECT_EQ(Rows(ListSavedFigures(folder)), (std::vector<std::string>{"Amy", "Zed"}))
        << "the player's own list (the save dialog's first name) has no examples";
}

TEST_F(ExampleFiguresTest, WithoutTheExampleFolderTheListIsTheOwn) {
    Save("amy", Record("Amy", "2026-01-01 10:00:00"));
    // A missing examples folder is not an error: it gives no examples and leaves the player's list
    // as it is.
    fs::remove_all(examples);
    EXPECT_TRUE(ListExampleFigures(examples).empty());
    EXPECT_EQ(Rows(ListFiguresToLoad(folder, examples)), (std::vector<std::string>{"Amy"}));
    std::string error;
    // A plain file under the folder's name must have the same result as no folder.
    ASSERT_TRUE(WriteFileAtomically(examples, "a file where the folder was", error));
    EXPECT_EQ(Rows(ListFiguresToLoad(folder, examples)), (std::vector<std::string>{"Amy"}));
}

TEST_F(ExampleFiguresTest, AnExampleIsNeverDeleted) {
    Example("sam", Record("Sam", "2026-01-01 10:00:00"));
    // Both folders now hold sam.ini and sam.png, so a deletion that went by the file name alone
    // could hit the wrong pair.
    Save("sam", Record("Sam", "2026-01-02 10:00:00"));  // the player's own of the same name
    const std::string text = Read(examples + "/sam.ini"), picture = Read(examples + "/sam.png");
    std::vector<SavedFigure> list = ListFiguresToLoad(folder, examples);
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"Sam", "Sam (example)"}));
    ASSERT_EQ(list.size(), 2u);

    std::string error;
    // The refusal rests on the example mark that the listing put on the entry. The files are
    // compared at the end to show that they were not touched.
    EXPECT_FALSE(DeleteSavedFigure(list[1], error));
    EXPECT_EQ(error, "Examples cannot be deleted");
    ASSERT_TRUE(DeleteSavedFigure(list[0], error)) << error;
    // Both the text and the picture of the player's figure are gone.
    EXPECT_EQ(FileNames(folder), std::vector<std::string>());
    EXPECT_EQ(Read(examples + "/sam.ini"), text);
    EXPECT_EQ(Read(examples + "/sam.png"), picture);
    EXPECT_EQ(Rows(ListFiguresToLoad(folder, examples)), (std::vector<std::string>{"Sam (example)"}));
}

TEST_F(ExampleFiguresTest, BesideTheProgramsDataTheTwoFoldersStayApart) {
    // Run from its own folder, the program keeps the player's figures in
    // figures/, right beside data/figures/.
    fixture::ScopedChdir cd(root);
    // From here on the paths are relative to the current folder, so the change of folder has to
    // come first.
    SetUserFilesRoot("");
    std::string own, error;
    ASSERT_TRUE(FiguresFolder(own, error)) << error;
    EXPECT_EQ(own, "figures");
    Example("sam", Record("Sam", "2026-01-01 10:00:00"));
    // Read by its full path before the player's save of the same name, to show later that the save
    // did not write over it.
    const std::string shipped = Read(examples + "/sam.ini");
    ASSERT_TRUE(WriteSavedFigure(own, "sam", Record("Sam", "2026-02-01 10:00:00"), Picture(90), error)) << error;
    ASSERT_TRUE(WriteSavedFigure(own, "new", Record("New", "2026-03-01 10:00:00"), Picture(), error)) << error;

    const std::vector<SavedFigure> list = ListFiguresToLoad(own, kExampleFiguresFolder);
    // The player's figures are ordered by date, March before February, and the example comes last
    // under the same name as one of them.
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"New", "Sam", "Sam (example)"}));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].iniPath, "figures/sam.ini");
    EXPECT_EQ(list[2].iniPath, "data/figures/sam.ini");
    EXPECT_EQ(Read(examples + "/sam.ini"), shipped);
    EXPECT_EQ(FileNames(examples), (std::vector<std::string>{"sam.ini", "sam.png"}));
    EXPECT_FALSE(DeleteSavedFigure(list[2], error));
    // Deletes figures/sam by its relative path. The example of the same name and the other figure,
    // "new", must both remain.
    ASSERT_TRUE(DeleteSavedFigure(list[1], error)) << error;
    EXPECT_EQ(FileNames(examples), (std::vector<std::string>{"sam.ini", "sam.png"}));
    EXPECT_EQ(FileNames(root + "/figures"), (std::vector<std::string>{"new.ini", "new.png"}));
}

TEST(FigureDates, TextAndCheck) {
    DateTime when;
    when.year = 2026;
    // Month, day, hour, minute and second have one digit here, so a missing leading zero would
    // show in the text.
    when.month = 2;
    when.day = 9;
    when.hour = 7;
    when.minute = 5;
    when.second = 3;
    EXPECT_EQ(DateText(when), "2026-02-09 07:05:03");
    EXPECT_TRUE(IsDateText("2026-02-09 07:05:03"));
    // The last three have the right length of 19, so checking the length is not enough: the
    // separators must stand in their places and the rest must be digits.
    for (const char* bad : {"", "2026-02-09", "2026-02-09T07:05:03", "2026-02-09 07:05:0x", "20260-2-09 07:05:03"})
        EXPECT_FALSE(IsDateText(bad)) << bad;
}

}  // namespace
