// Saved figure files: writing, listing, reading and removing them.
#include "game/figure_store.h"
#include "platform/file_path.h"
#include "platform/user_files.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace {

// Keeps each saved figure as a text file and a picture that share a stem, and builds the sorted
// lists to load from. ListFiguresToLoad joins the player's own list and the example list; both
// come from DescribeFolder, where Describe reads each text through ReadSavedFigure to get its name
// and date. Writing and deleting treat the two files as a pair, with the text deciding whether the
// figure exists. Nothing is held between calls, so each list is read from disk again.
constexpr const char* kFolder = "figures";
constexpr const char* kText = ".ini";
constexpr const char* kPicture = ".png";

// Gives the file's time in UTC, in the same layout as a saved date, so the two can be compared as
// text. tm counts years from 1900 and months from 0: second 0 has tm_year 70 and tm_mon 0, and
// becomes "1970-01-01 00:00:00".
std::string FileTimeText(int64_t seconds) {
    const time_t t = static_cast<time_t>(seconds);
    tm parts{};
    gmtime_r(&t, &parts);
    DateTime when;
    when.year = static_cast<int16_t>(parts.tm_year + 1900);
    when.month = static_cast<uint8_t>(parts.tm_mon + 1);
    when.day = static_cast<uint8_t>(parts.tm_mday);
    when.hour = static_cast<uint8_t>(parts.tm_hour);
    when.minute = static_cast<uint8_t>(parts.tm_min);
    when.second = static_cast<uint8_t>(parts.tm_sec);
    return DateText(when);
}

SavedFigure Describe(const std::string& folder, const UserFileEntry& file, bool example) {
    SavedFigure saved;
    saved.example = example;
    // The listing was asked for kText files, so the ending can be cut by length: "bob.ini" has 7
    // characters, less 4 leaves "bob".
    saved.stem = file.name.substr(0, file.name.size() - std::string(kText).size());
    saved.iniPath = SavedFigurePath(folder, saved.stem, kText);
    saved.pngPath = SavedFigurePath(folder, saved.stem, kPicture);
    FigureRecord record;
    std::string error;
    // A file that fails to parse still gets an entry, with its stem as name and its disk time as
    // date; the error text is dropped here, and loading the figure produces it again.
    const bool readable = ReadSavedFigure(saved.iniPath, record, error);
    saved.name = readable && !record.name.empty() ? record.name : saved.stem;
    saved.date = readable && IsDateText(record.date) ? record.date : FileTimeText(file.modified);
    return saved;
}

std::vector<SavedFigure> DescribeFolder(const std::string& folder, bool examples) {
    std::vector<SavedFigure> figures;
    for (const UserFileEntry& file : ListUserFiles(folder, kText)) figures.push_back(Describe(folder, file, examples));
    return figures;
}

// Names as a reader sorts them: "bob" beside "Bob", not after "Zed".
bool BeforeByName(const SavedFigure& a, const SavedFigure& b) {
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const auto less = [&](char x, char y) { return lower(x) < lower(y); };
    // Both directions are tried because names that differ only in case are neither before nor
    // after each other. "Bob" and "bob" then fall through to the stem, which gives std::sort one
    // consistent order.
    if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), less)) return true;
    if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(), less)) return false;
    return a.stem < b.stem;
}

}  // namespace

bool FiguresFolder(std::string& folder, std::string& error) { return UserFolder(kFolder, folder, error); }

std::string SavedFigurePath(const std::string& folder, const std::string& stem, const char* extension) {
    // An empty folder adds no slash, so "bob" gives "bob.ini", relative to the working folder, and
    // not "/bob.ini" at the root.
    return (folder.empty() ? std::string() : folder + "/") + stem + extension;
}

bool SavedFigureExists(const std::string& folder, const std::string& stem) {
    // Only the text is looked for; a picture left without its text does not count as a figure.
    return UserFileExists(SavedFigurePath(folder, stem, kText));
}

bool WriteSavedFigure(const std::string& folder, const std::string& stem, const FigureRecord& figure,
                      const RgbaImage& picture, std::string& error) {
    // The picture goes in before the text: the list finds a figure by its
    // text, so until that is in place it shows the old one whole. Without a
    // picture, an old one goes: it would show another figure.
    FileReplacement png{SavedFigurePath(folder, stem, kPicture), std::string(), true};
    if (picture.width > 0 && picture.height > 0) {
        png.bytes = EncodePng(picture, false);
        png.remove = false;
        // Encoding happens before any file is touched, so a failure here leaves the old pair
        // alone.
        if (png.bytes.empty()) {
            error = "Unable to encode " + png.path + " as PNG";
            return false;
        }
    }
    const FileReplacement text{SavedFigurePath(folder, stem, kText), FigureText(figure), false};
    return ReplaceFilesTogether({png, text}, error);
}

std::vector<SavedFigure> ListSavedFigures(const std::string& folder) {
    std::vector<SavedFigure> figures = DescribeFolder(folder, false);
    std::sort(figures.begin(), figures.end(), [](const SavedFigure& a, const SavedFigure& b) {
        // Dates are fixed in width with the largest unit first, so comparing text compares time:
        // "2024-10-01" sorts above "2024-09-30". Equal dates fall back to the stem, so the order
        // does not vary between listings.
        if (a.date != b.date) return a.date > b.date;
        return a.stem < b.stem;
    });
    return figures;
}

std::vector<SavedFigure> ListExampleFigures(const std::string& folder) {
    std::vector<SavedFigure> figures = DescribeFolder(folder, true);
    std::sort(figures.begin(), figures.end(), BeforeByName);
    return figures;
}

std::vector<SavedFigure> ListFiguresToLoad(const std::string& ownFolder, const std::string& exampleFolder) {
    std::vector<SavedFigure> figures = ListSavedFigures(ownFolder);
    // The loop takes a non-const reference to a temporary list that lives until the loop ends, so
    // its entries can be moved out instead of copied.
    for (SavedFigure& example : ListExampleFigures(exampleFolder)) figures.push_back(std::move(example));
    return figures;
}

bool ReadSavedFigure(const std::string& iniPath, FigureRecord& figure, std::string& error) {
    std::string text, why;
    switch (ReadWholeFileAtMost(iniPath, kMaxFigureTextBytes, text, why)) {
    case FileReadResult::Read:
        // ParseFigure sets its own error; the two read failures below replace the reader's `why`
        // with a fixed message.
        return ParseFigure(text, figure, error);
    case FileReadResult::TooLarge:
        error = "the file is too long";
        return false;
    default:
        error = "the file cannot be read";
        return false;
    }
}

bool DeleteSavedFigure(const SavedFigure& figure, std::string& error) {
    if (figure.example) {
        error = kExamplesCannotBeDeleted;
        return false;
    }
    // The text goes first, and the picture is tried only once that succeeds, so a figure whose
    // text could not be removed keeps its picture.
    return RemoveUserFile(figure.iniPath, error) && RemoveUserFile(figure.pngPath, error);
}

std::string DateText(const DateTime& when) {
    char text[32];
    snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", when.year, when.month, when.day, when.hour,
             when.minute, when.second);
    return text;
}

// Checks the shape alone: 19 characters, a digit wherever the pattern has 'd', and the pattern's
// own character elsewhere. That is enough for dates to sort as text.
bool IsDateText(const std::string& text) {
    const char* pattern = "dddd-dd-dd dd:dd:dd";
    if (text.size() != std::string(pattern).size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
    }
    return true;
}
