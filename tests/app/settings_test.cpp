// Reading and writing the settings file, with bad files read as defaults.
#include "app/settings.h"
#include "platform/temporary_files.h"
#include "support/file_faults.h"
#include "support/gl_env.h"
#include <allegro.h>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// Puts settings files into a temporary folder, loads them, and checks both the Settings fields and
// the exact text that saving leaves on disk. A Settings object carries its own file name: Load
// sets it, LoadSettings reads from it and SaveSettings writes back to it, so a test redirects a
// save by changing fileName. Saving merges into the file already there instead of replacing it
// whole, which is why many checks compare text and not only reloaded values. Allegro is installed
// once for the suite, while gtest builds a new fixture, and with it a new folder, for each test.
class SettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // No display needed: configuration routines only.
        ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    }
    // The log of file calls is compared with this text, so a symbolic link left in the path would
    // make equal folders look different.
    std::string dir = std::filesystem::canonical(MakeTempDir()).string();  // as the file-system calls name it
    std::string Path(const char* name) { return dir + "/" + name; }
    // The stream is a temporary, closed at the end of the statement, so the text is on file before
    // the next call reads it. Binary mode keeps line ends as given.
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as empty text, not as an error.
    std::string Read(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    Settings Load(const std::string& path) {
        Settings s;
        s.fileName = path;
        LoadSettings(s);
        return s;
    }
};

// Shared by the tests for missing, damaged and oversized files, so a changed default needs
// changing only here. The server address is only required not to be empty.
void ExpectDefaults(const Settings& s) {
    // Without a system driver the desktop size cannot be read: 800 x 600.
    EXPECT_EQ(s.width, 800);
    EXPECT_EQ(s.height, 600);
    EXPECT_EQ(s.bpp, 32);
    EXPECT_FALSE(s.window);
    EXPECT_EQ(s.interfaceScale, 0);  // Auto
    EXPECT_TRUE(s.soundEnabled);
    EXPECT_EQ(s.soundVolume, 192);
    EXPECT_EQ(s.playerName, "Player");
    EXPECT_EQ(s.localServerPort, "8030");
    EXPECT_EQ(s.remoteServerPort, "8030");
    EXPECT_FALSE(s.remoteServerAddress.empty());
}

TEST_F(SettingsTest, MissingFileGivesDefaultsAndSaveWritesEveryKey) {
    Settings s = Load(Path("none.ini"));
    ExpectDefaults(s);
    // There is no file yet, so this save has to create it along with all three sections.
    SaveSettings(s);
    std::string text = Read(Path("none.ini"));
    for (const char* key : {"width", "height", "bpp", "window", "InterfaceScale", "enabled", "SoundVolume",
                            "PlayerName", "LocalServerPort", "RemoteServerAddress",
                            "RemoteServerPort", "[video]", "[sound]", "[network]"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
}

TEST_F(SettingsTest, BadFilesReadAsDefaults) {
    std::string binary;
    // 131 is odd, so any 256 steps in a row pass through every byte value once. The 4096 bytes
    // hold each value 16 times, zero bytes and line breaks included.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131) & 0xff);
    std::string huge;
    for (int i = 0; i < 200000; ++i) huge += "[junk" + std::to_string(i) + "]\nkey=value\n";
    // In turn: no content, no text, very many sections, and one endless line each of an unclosed
    // section and of separators.
    const std::string files[] = {"", binary, huge, std::string(100000, '['),
                                 std::string(100000, '=')};
    int n = 0;
    for (const auto& content : files) {
        std::string p = Path(("bad" + std::to_string(n++) + ".ini").c_str());
        Write(p, content);
        ExpectDefaults(Load(p));
    }
}

TEST_F(SettingsTest, NonNumbersConvertAsAllegroDoes) {
    Write(Path("nan.ini"), "[video]\nwidth=abc\nheight=12abc\nbpp=\nwindow=yes\n"
                           "[sound]\nSoundVolume=99999999999\n");
    Settings s = Load(Path("nan.ini"));
    // A key that is present but not a number gives 0, not the default of 800. Digits at the front
    // count, so 12abc gives 12. The empty bpp and the overlong SoundVolume only have to load;
    // their values are not checked.
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.height, 12);
    EXPECT_FALSE(s.window);
}

TEST_F(SettingsTest, WindowFiveIsWindowedAndWrittenAsOne) {
    Write(Path("w.ini"), "[video]\nwindow=5\n");
    Settings s = Load(Path("w.ini"));
    EXPECT_TRUE(s.window);
    SaveSettings(s);
    // The field is a bool, so the 5 is lost on loading and the save writes plain 1.
    EXPECT_NE(Read(Path("w.ini")).find("window = 1"), std::string::npos) << Read(Path("w.ini"));
}

TEST_F(SettingsTest, UnknownSectionsAndKeysSurviveTheWrite) {
    Write(Path("u.ini"), "[mine]\ncolour = green\n[video]\nfancy = 7\nwidth = 1024\n");
    Settings s = Load(Path("u.ini"));
    EXPECT_EQ(s.width, 1024);
    // Neither the section nor the key has a field in Settings, so they can only survive by being
    // carried over from the old file.
    SaveSettings(s);
    std::string text = Read(Path("u.ini"));
    EXPECT_NE(text.find("colour = green"), std::string::npos) << text;
    EXPECT_NE(text.find("fancy = 7"), std::string::npos) << text;
}

TEST_F(SettingsTest, EditedValuesRoundTripAsText) {
    Settings s = Load(Path("rt.ini"));
    s.playerName = "Zoë, the 100%";
    // Beyond the highest port number, 65535, yet it comes back unchanged because ports are kept as
    // text.
    s.localServerPort = "70000";
    s.remoteServerAddress = "127.0.0.1";
    // Zero differs from the default of 192, so a stored 0 that was treated as missing would show.
    s.soundVolume = 0;
    s.interfaceScale = 3;
    SaveSettings(s);
    EXPECT_NE(Read(Path("rt.ini")).find("InterfaceScale = 3"), std::string::npos) << Read(Path("rt.ini"));
    Settings t = Load(Path("rt.ini"));
    EXPECT_EQ(t.interfaceScale, 3);
    EXPECT_EQ(t.playerName, s.playerName);
    EXPECT_EQ(t.localServerPort, "70000");
    EXPECT_EQ(t.remoteServerAddress, "127.0.0.1");
    EXPECT_EQ(t.soundVolume, 0);
}

TEST_F(SettingsTest, FailedWriteKeepsTheOldFileAndSaysWhy) {
    Write(Path("keep.ini"), "[video]\nwidth = 1024\n");
    Settings s = Load(Path("keep.ini"));
    // Changed only after loading, so the save goes to a folder that does not exist while the
    // loaded file must stay as it was.
    s.fileName = Path("missing-folder/keep.ini");
    std::string error;
    EXPECT_FALSE(SaveSettings(s, &error));
    EXPECT_NE(error.find("Unable to write"), std::string::npos) << error;
    EXPECT_EQ(Read(Path("keep.ini")), "[video]\nwidth = 1024\n");

    // A folder where the file should be: the rename fails, nothing is left behind.
    ASSERT_EQ(mkdir(Path("taken.ini").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(Path("taken.ini/inside").c_str(), 0755), 0);
    s.fileName = Path("taken.ini");
    EXPECT_FALSE(SaveSettings(s, &error));
    EXPECT_NE(error.find("Unable to replace"), std::string::npos) << error;
}

TEST_F(SettingsTest, WriteKeepsCommentsAndOrderAndAddsMissingKeysToTheirSection) {
    Write(Path("c.ini"), "# mine\n[video]\nwidth = 640 \n; note\n\n[extra]\nx = 1\n");
    Settings s = Load(Path("c.ini"));
    s.width = 1280;
    ASSERT_TRUE(SaveSettings(s));
    const std::string text = Read(Path("c.ini"));
    // rfind with position 0 tests how the text begins. The changed line loses its trailing space,
    // the comment keeps its place, and the missing height goes before the blank line that ends the
    // section.
    EXPECT_EQ(text.rfind("# mine\n[video]\nwidth = 1280\n; note\nheight = ", 0), 0u) << text;
    EXPECT_NE(text.find("[extra]\nx = 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[network]\nPlayerName = Player\n"), std::string::npos) << text;
    EXPECT_EQ(Load(Path("c.ini")).width, 1280);
}

TEST_F(SettingsTest, AByteOrderMarkIsSkippedAndNotWrittenBack) {
    Write(Path("bom.ini"), "\xEF\xBB\xBF[video]\r\nwidth = 1024\r\nheight = 700\r\n[mine]\r\nx = 1\r\n");
    Settings s = Load(Path("bom.ini"));
    EXPECT_EQ(s.width, 1024) << "the first section counts";
    EXPECT_EQ(s.height, 700);
    s.width = 1280;
    ASSERT_TRUE(SaveSettings(s));
    const std::string text = Read(Path("bom.ini"));
    // Lines of known keys are written anew and end in a bare line feed, even height, whose value
    // did not change. Other lines keep their carriage return.
    EXPECT_EQ(text.rfind("[video]\r\nwidth = 1280\nheight = 700\n", 0), 0u) << text;
    // Had the mark been taken as part of the first line, [video] would not be recognised and a
    // second one would be added.
    EXPECT_EQ(text.find("[video]"), text.rfind("[video]")) << "one [video] section: " << text;
    EXPECT_NE(text.find("[mine]\r\nx = 1\r\n"), std::string::npos) << text;
    EXPECT_EQ(Load(Path("bom.ini")).width, 1280);
}

TEST_F(SettingsTest, AFileTooLongToBeSettingsIsReadAsDefaultsAndNotOverwritten) {
    const std::string path = Path("long.ini");
    Write(path, "[video]\nwidth = 1024\n");
    // The file still starts with valid settings, so reading just its beginning would give a width
    // of 1024 and fail the defaults check.
    std::filesystem::resize_file(path, 1ull << 30);  // sparse: reading it would take a gigabyte
    Settings s = Load(path);
    ExpectDefaults(s);
    std::string error;
    // Saving now would put defaults over settings that were never read, so it must refuse.
    EXPECT_FALSE(SaveSettings(s, &error));
    EXPECT_NE(error.find("is too large"), std::string::npos) << error;
    EXPECT_EQ(std::filesystem::file_size(path), 1ull << 30);
}

TEST_F(SettingsTest, AFailureAtAnyStepOfTheWriteKeepsTheOldFile) {
    const std::string path = Path("keep.ini");
    Write(path, "[video]\nwidth = 1024\n");
    Settings s = Load(path);
    s.width = 1280;
    // Each case makes one call fail for paths ending in pathEnd, with the given errno, whose text
    // must reach the caller.
    const struct {
        const char* what;
        FileFaults::Call call;
        std::string pathEnd;
        int error;
    } cases[] = {
        {"disk full", FileFaults::Write, TemporaryName(path), ENOSPC},
        {"the file's sync", FileFaults::SyncFile, TemporaryName(path), EIO},
        {"keeping the old file", FileFaults::Link, BackupName(path), EIO},
        {"the rename", FileFaults::Rename, path, EIO},
        {"the folder's sync", FileFaults::SyncFolder, dir, EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so a fault set for one step does not carry over into the next.
        FileFaults faults;
        faults.Fail(c.call, c.pathEnd, c.error);
        std::string error;
        EXPECT_FALSE(SaveSettings(s, &error));
        EXPECT_NE(error.find(std::strerror(c.error)), std::string::npos) << error;
        // The folder's sync is the last call of a good save, so when it fails the new file already
        // has the name and the old content has to be brought back.
        EXPECT_EQ(Read(path), "[video]\nwidth = 1024\n");
        // Neither the temporary file nor the backup may stay behind, whichever step failed.
        EXPECT_EQ(FileNames(dir), std::vector<std::string>{"keep.ini"});
    }
    FileFaults faults;
    ASSERT_TRUE(SaveSettings(s));
    EXPECT_EQ(faults.log.back(), "sync-folder " + dir) << "the new name is on disk when the save returns";
    EXPECT_EQ(Load(path).width, 1280);
}

TEST_F(SettingsTest, ALineBreakInAValueCannotAddAKey) {
    Settings s = Load(Path("n.ini"));
    // Written as it is, this value would fill two lines, and the second would read as a key of its
    // own. The save turns the break into a space.
    s.playerName = "Eve\nwidth = 1";
    ASSERT_TRUE(SaveSettings(s));
    const Settings t = Load(Path("n.ini"));
    EXPECT_EQ(t.playerName, "Eve width = 1");
    EXPECT_EQ(t.width, 800);
}

}  // namespace
