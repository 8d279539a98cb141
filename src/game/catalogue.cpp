// Load all and Unload all: the interface images, the nine catalogues with
// their models and thumbnails, and the sounds.
#include "game/catalogue.h"
#include "game/categories.h"
#include "game/game_data.h"
#include "game/ini_table.h"
#include "game/sound.h"
#include "game/thumbnails.h"
#include "platform/file_path.h"
#include "platform/phase_times.h"
#include "platform/user_files.h"
#include "gui/zux_log.h"
#include <cstdio>
#include <string>

namespace {

const char* const kAttachNames[kAttachPointCount] = {
    "LeftEye", "RightEye", "LeftEar", "RightEar", "Nose", "Mouth",
    "LeftEyebrow", "RightEyebrow", "Moustache", "LeftFoot", "RightFoot", "Hat",
};

Vector3 ReadVector(const IniTable& ini, const char* section, const std::string& prefix, const Vector3& fallback) {
    return Vector3(ini.Float(section, (prefix + "X").c_str(), fallback.x),
                   ini.Float(section, (prefix + "Y").c_str(), fallback.y),
                   ini.Float(section, (prefix + "Z").c_str(), fallback.z));
}

// Where an entry's files are, whether they are loaded for the screen, and
// the catalogue it is read from.
struct EntrySource {
    std::string folder;
    const CatalogueOptions& options;
    const IniTable& ini;
};

void LoadThumbnail(GameData& game, TextureClass& thumbnail, const EntrySource& source, const char* section) {
    if (!source.options.display) return;
    const ScopedPhase phase("thumbnails");
    const std::string name = source.ini.Text(section, "thumb", "");
    thumbnail = AcquireThumbnail(game.thumbnails, name.empty() ? std::string() : source.folder + name);
}

bool LoadEntryModel(GameData& game, ModelResource& model, const EntrySource& source,
                    const char* section, const char* key) {
    const std::string path = source.folder + source.ini.Text(section, key, "");
    if (model.LoadModel(path.c_str(), source.options.display)) {
        if (!model.farError.empty()) ZUX_Log("%s", model.farError.c_str());
        if (source.options.display && !source.options.keepGeometry) model.ReleaseGeometry();
        return true;
    }
    game.loadError = model.error;
    model.Free();  // the empty model a failed load keeps for reuse
    return false;
}

// The record-specific parts of loading one entry. Each returns false (with
// loadError set and nothing left loaded) when the entry's models fail.
bool LoadRecord(GameData& game, CharacterInfo& body, const EntrySource& source,
                const char* section) {
    if (source.ini.Text(section, "model", "").empty()) {
        game.loadError = std::string("No model specified for ") + section;
        return false;
    }
    if (!LoadEntryModel(game, body.model, source, section, "model")) return false;
    body.modelFile = source.ini.Text(section, "model", "");
    LoadThumbnail(game, body.thumbnail, source, section);
    body.name = source.ini.Text(section, "name", "(no name)");
    body.scale = source.ini.Float(section, "scale", 1.0f);
    body.camera = ReadVector(source.ini, section, "Camera", Vector3(0.0f, 0.0f, -500.0f));
    body.target = ReadVector(source.ini, section, "Target", Vector3());
    for (int p = 0; p < kAttachPointCount; ++p)
        body.attach[p] = ReadVector(source.ini, section, kAttachNames[p], Vector3());
    return true;
}

bool LoadRecord(GameData& game, PartInfo& part, const EntrySource& source, const char* section) {
    if (!LoadEntryModel(game, part.model, source, section, "model")) return false;
    part.modelFile = source.ini.Text(section, "model", "");
    LoadThumbnail(game, part.thumbnail, source, section);
    part.name = source.ini.Text(section, "name", "");
    return true;
}

bool LoadRecord(GameData& game, PairedPartInfo& part, const EntrySource& source,
                const char* section) {
    if (!LoadEntryModel(game, part.leftModel, source, section, "LeftModel")) return false;
    if (!LoadEntryModel(game, part.rightModel, source, section, "RightModel")) {
        part.leftModel.Free();
        return false;
    }
    part.modelFile = source.ini.Text(section, "LeftModel", "");
    LoadThumbnail(game, part.thumbnail, source, section);
    part.name = source.ini.Text(section, "name", "");
    return true;
}

bool LoadRecord(GameData& game, HatInfo& hat, const EntrySource& source, const char* section) {
    if (!LoadEntryModel(game, hat.model, source, section, "model")) return false;
    hat.modelFile = source.ini.Text(section, "model", "");
    LoadThumbnail(game, hat.thumbnail, source, section);
    hat.name = source.ini.Text(section, "name", "");
    hat.offset = ReadVector(source.ini, section, "Offset", Vector3());
    hat.backfaces = source.ini.Int(section, "backfaces", 0) != 0;
    return true;
}

void FreeRecord(CharacterInfo& body) { body.model.Free(); }
void FreeRecord(PartInfo& part) { part.model.Free(); }
void FreeRecord(PairedPartInfo& part) {
    part.leftModel.Free();
    part.rightModel.Free();
}
void FreeRecord(HatInfo& hat) { hat.model.Free(); }

enum class CatalogueResult { Loaded, NoCount, Emptied };

void ReportProgress(GameData& game, const char* what, unsigned done, int total) {
    if (game.hooks.loadProgress) game.hooks.loadProgress(what, static_cast<int>(done), total);
}

// The user's extras folder, beside the settings ("extras\"), and the folder
// of a category in it ("hats" for data\hats\).
std::string ExtrasFolder() {
    const std::string& root = UserFilesRoot();
    return (root.empty() ? std::string() : root + "\\") + "extras\\";
}

std::string ExtrasSubfolder(const CategoryInfo& info) {
    std::string folder = info.folder;  // "data\hats\"
    const size_t first = folder.find('\\');
    folder = first == std::string::npos ? folder : folder.substr(first + 1);
    while (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

// Reads one catalogue into its vector; loadError says why
// when it is not Loaded.
template <class Record>
CatalogueResult LoadCatalogue(GameData& game, const CategoryInfo& info, std::vector<Record>& records,
                              const CatalogueOptions& options) {
    IniTable ini;
    std::string refused;
    if (ini.Load(info.file, refused) == FileReadResult::TooLarge) {
        game.loadError = refused;
        return CatalogueResult::NoCount;
    }
    const int count = ini.Int("info", "count", 0);
    if (count == 0) {
        game.loadError = std::string("No ") + info.pluralName + " found in " + info.fileName;
        return CatalogueResult::NoCount;
    }
    // A negative count reads as a very large one; the first missing section stops it.
    for (unsigned i = 0; i < static_cast<unsigned>(count); ++i) {
        char section[64];
        snprintf(section, sizeof section, info.sectionPattern, static_cast<int>(i));
        records.emplace_back();
        if (!LoadRecord(game, records.back(), EntrySource{info.folder, options, ini}, section)) {
            records.pop_back();
            break;
        }
        ReportProgress(game, info.pluralName, i + 1, count);
    }
    if (records.empty()) return CatalogueResult::Emptied;
    const int loaded = static_cast<int>(records.size());
    ZUX_Log("Loaded %d %s", loaded, loaded == 1 ? info.singularName : info.pluralName);
    return CatalogueResult::Loaded;
}

// The keys of an entry that name files in its folder.
const char* const kFileKeys[] = {"model", "LeftModel", "RightModel", "thumb"};

// A file an entry names that has the name of a shipped file of its category
// (the same file name would stand for two entries in saved figures); empty
// when there is none.
std::string ShippedNameTaken(const CategoryInfo& info, const IniTable& ini, const char* section) {
    for (const char* key : kFileKeys) {
        const std::string name = ini.Text(section, key, "");
        if (!name.empty() && FileExists(std::string(info.folder) + name)) return name;
    }
    return std::string();
}

// The user's own entries of a category, from the extras folder, appended
// after the shipped ones. An entry that fails is skipped with a log line;
// the user's mistakes never take the shipped content down. Every section
// looked at is reported, as "your hats", skipped ones too.
template <class Record>
void LoadExtras(GameData& game, const CategoryInfo& info, std::vector<Record>& records,
                const CatalogueOptions& options) {
    const std::string root = ExtrasFolder();
    IniTable ini;
    std::string refused;
    const FileReadResult read = ini.Load(root + info.fileName, refused);
    if (read == FileReadResult::Missing) return;  // no extras of this category
    if (read != FileReadResult::Read) {
        ZUX_Log("Skipped extras/%s: %s", info.fileName, refused.c_str());
        return;
    }
    const EntrySource source{root + ExtrasSubfolder(info) + "/", options, ini};
    const std::string savedError = game.loadError;
    const std::string what = std::string("your ") + info.pluralName;
    const int count = ini.Int("info", "count", 0);
    int added = 0;
    for (unsigned i = 0; i < static_cast<unsigned>(count); ++i) {
        char section[64];
        snprintf(section, sizeof section, info.sectionPattern, static_cast<int>(i));
        bool named = false;
        for (const char* key : kFileKeys) named = named || ini.Find(section, key);
        if (!named) break;  // the first missing section ends the list
        const std::string taken = ShippedNameTaken(info, ini, section);
        if (!taken.empty()) {
            ZUX_Log("Skipped %s in extras/%s: %s is the name of a shipped file; rename it", section,
                    info.fileName, taken.c_str());
        } else {
            records.emplace_back();
            if (LoadRecord(game, records.back(), source, section)) {
                ++added;
            } else {
                ZUX_Log("Skipped %s in extras/%s: %s", section, info.fileName, game.loadError.c_str());
                records.pop_back();
            }
        }
        ReportProgress(game, what.c_str(), i + 1, count);
    }
    game.loadError = savedError;
    if (added > 0) ZUX_Log("Loaded %d of your own %s", added, added == 1 ? info.singularName : info.pluralName);
}

bool LoadImage(GameData& game, TextureClass& image, const char* path, bool keepBitmap) {
    if (image.Load(path, keepBitmap)) return true;
    game.loadError = image.error;
    return false;
}

// The three pictures of the interface; false (with loadError) when one fails.
bool LoadInterfaceImages(GameData& game) {
    const ScopedPhase phase("interface images");
    if (!LoadImage(game, game.menuBackground, "data\\menuback.tga", false)) return false;
    if (!LoadImage(game, game.noneImage, "data\\none.tga", false)) {
        game.menuBackground.Release();
        return false;
    }
    if (!LoadImage(game, game.connectingImage, "data\\connecting.tga", false)) {
        game.menuBackground.Release();
        game.noneImage.Release();
        return false;
    }
    return true;
}

}  // namespace

bool LoadAllCatalogues(GameData& game, const CatalogueOptions& options) {
    // Thousands of entries look for files in the same few folders.
    const ScopedFolderListings listings;
    if (options.display && !LoadInterfaceImages(game)) return false;
    for (int c = 0; c < kCategoryCount; ++c) {
        const CategoryInfo& info = CategoryOf(static_cast<PartCategory>(c));
        CatalogueResult result = CatalogueResult::Loaded;
        const ScopedPhase phase(info.pluralName);
        VisitCatalogue(game, info.category, [&](auto& records) {
            result = LoadCatalogue(game, info, records, options);
            if (result == CatalogueResult::Loaded) LoadExtras(game, info, records, options);
        });
        if (result == CatalogueResult::Loaded) continue;
        // A part catalogue whose every entry failed takes everything with it;
        // a missing count leaves what was loaded so far.
        if (result == CatalogueResult::Emptied && info.kind != RecordKind::Character) {
            const std::string reason = game.loadError;
            UnloadAllCatalogues(game);
            game.loadError = reason;
        }
        return false;
    }
    if (options.display && game.sound.available) {
        const ScopedPhase phase("sounds");
        LoadCategorySounds(game);
    }
    return true;
}

void UnloadAllCatalogues(GameData& game) {
    game.menuBackground.Release();
    game.noneImage.Release();
    game.connectingImage.Release();
    for (int c = 0; c < kCategoryCount; ++c) {
        VisitCatalogue(game, static_cast<PartCategory>(c), [&game](auto& records) {
            for (auto& record : records) {
                FreeRecord(record);
                ReleaseThumbnail(game.thumbnails, record.thumbnail);
            }
            records.clear();
        });
    }
    UnloadCategorySounds(game);
}
