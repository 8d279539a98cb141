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
    // Without a paint key the model's largest material takes the player's colour.
    model.paintNames = source.ini.Find(section, "paint") ? ParsePaintNames(source.ini.Text(section, "paint", ""))
                                                         : PaintNames();
    if (model.LoadModel(path.c_str(), source.options.display)) {
        if (!model.farError.empty()) ZUX_Log("%s", model.farError.c_str());
        if (!model.paintError.empty()) ZUX_Log("%s", model.paintError.c_str());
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

// Where a load stands: what the next piece is, and what the pieces of the
// current catalogue share.
struct CatalogueLoad::State {
    enum class Stage { Images, OpenCatalogue, Entries, OpenExtras, Extras, Sounds, Done };

    State(GameData& game, const CatalogueOptions& options) : game(game), options(options) {}

    GameData& game;
    const CatalogueOptions options;
    // Thousands of entries look for files in the same few folders.
    const ScopedFolderListings listings;
    Stage stage = Stage::Images;
    bool failed = false;
    int category = 0;
    IniTable ini;        // the catalogue file, then its extras
    std::string folder;  // where the entries' files are
    int count = 0;
    unsigned next = 0;   // the entry to load next
    // The extras': the load error they leave as it was, their progress text,
    // how many were added.
    std::string savedError;
    std::string what;
    int added = 0;

    const CategoryInfo& Info() const { return CategoryOf(static_cast<PartCategory>(category)); }
    bool Fail() {
        stage = Stage::Done;
        failed = true;
        return false;
    }
    bool NextCategory() {
        stage = ++category < kCategoryCount ? Stage::OpenCatalogue : Stage::Sounds;
        return true;
    }
    // Loads entry `section` of the current category from the current file;
    // false (with loadError set, and no entry added) when it fails.
    bool LoadEntry(const char* section) {
        bool loaded = false;
        const EntrySource source{folder, options, ini};
        VisitCatalogue(game, Info().category, [&](auto& records) {
            records.emplace_back();
            loaded = LoadRecord(game, records.back(), source, section);
            if (!loaded) records.pop_back();
        });
        return loaded;
    }

    bool OpenCatalogue();
    bool NextEntry();
    bool EndEntries();
    bool OpenExtras();
    bool NextExtra();
};

bool CatalogueLoad::State::OpenCatalogue() {
    const CategoryInfo& info = Info();
    std::string refused;
    ini = IniTable();
    if (ini.Load(info.file, refused) == FileReadResult::TooLarge) {
        game.loadError = refused;
        return Fail();  // what was loaded so far stays
    }
    count = ini.Int("info", "count", 0);
    if (count == 0) {
        game.loadError = std::string("No ") + info.pluralName + " found in " + info.fileName;
        return Fail();
    }
    folder = info.folder;
    next = 0;
    stage = Stage::Entries;
    return true;
}

bool CatalogueLoad::State::NextEntry() {
    // A negative count reads as a very large one; the first missing section stops it.
    if (next >= static_cast<unsigned>(count)) return EndEntries();
    const CategoryInfo& info = Info();
    const ScopedPhase phase(info.pluralName);
    char section[64];
    snprintf(section, sizeof section, info.sectionPattern, static_cast<int>(next));
    if (!LoadEntry(section)) return EndEntries();
    ReportProgress(game, info.pluralName, ++next, count);
    return true;
}

bool CatalogueLoad::State::EndEntries() {
    const CategoryInfo& info = Info();
    const int loaded = game.CatalogueSize(info.category);
    if (loaded == 0) {
        // A part catalogue whose every entry failed takes everything with it.
        if (info.kind != RecordKind::Character) {
            const std::string reason = game.loadError;
            UnloadAllCatalogues(game);
            game.loadError = reason;
        }
        return Fail();
    }
    ZUX_Log("Loaded %d %s", loaded, loaded == 1 ? info.singularName : info.pluralName);
    stage = Stage::OpenExtras;
    return true;
}

// The user's own entries of a category, from the extras folder, appended
// after the shipped ones. An entry that fails is skipped with a log line;
// the user's mistakes never take the shipped content down. Every section
// looked at is reported, as "your hats", skipped ones too.
bool CatalogueLoad::State::OpenExtras() {
    const CategoryInfo& info = Info();
    const std::string root = ExtrasFolder();
    std::string refused;
    ini = IniTable();
    const FileReadResult read = ini.Load(root + info.fileName, refused);
    if (read == FileReadResult::Missing) return NextCategory();  // no extras of this category
    if (read != FileReadResult::Read) {
        ZUX_Log("Skipped extras/%s: %s", info.fileName, refused.c_str());
        return NextCategory();
    }
    folder = root + ExtrasSubfolder(info) + "/";
    savedError = game.loadError;
    what = std::string("your ") + info.pluralName;
    count = ini.Int("info", "count", 0);
    next = 0;
    added = 0;
    stage = Stage::Extras;
    return true;
}

bool CatalogueLoad::State::NextExtra() {
    const CategoryInfo& info = Info();
    char section[64];
    snprintf(section, sizeof section, info.sectionPattern, static_cast<int>(next));
    bool named = false;
    for (const char* key : kFileKeys) named = named || ini.Find(section, key);
    // The first missing section ends the list.
    if (next >= static_cast<unsigned>(count) || !named) {
        game.loadError = savedError;
        if (added > 0) ZUX_Log("Loaded %d of your own %s", added, added == 1 ? info.singularName : info.pluralName);
        return NextCategory();
    }
    const ScopedPhase phase(info.pluralName);
    const std::string taken = ShippedNameTaken(info, ini, section);
    if (!taken.empty()) {
        ZUX_Log("Skipped %s in extras/%s: %s is the name of a shipped file; rename it", section, info.fileName,
                taken.c_str());
    } else if (LoadEntry(section)) {
        ++added;
    } else {
        ZUX_Log("Skipped %s in extras/%s: %s", section, info.fileName, game.loadError.c_str());
    }
    ReportProgress(game, what.c_str(), ++next, count);
    return true;
}

CatalogueLoad::CatalogueLoad(GameData& game, const CatalogueOptions& options)
    : state_(std::make_unique<State>(game, options)) {}

CatalogueLoad::~CatalogueLoad() = default;

bool CatalogueLoad::Step() {
    State& s = *state_;
    switch (s.stage) {
        case State::Stage::Images:
            if (s.options.display && !LoadInterfaceImages(s.game)) return s.Fail();
            s.stage = State::Stage::OpenCatalogue;
            return true;
        case State::Stage::OpenCatalogue: return s.OpenCatalogue();
        case State::Stage::Entries: return s.NextEntry();
        case State::Stage::OpenExtras: return s.OpenExtras();
        case State::Stage::Extras: return s.NextExtra();
        case State::Stage::Sounds:
            if (s.options.display && s.game.sound.available) {
                const ScopedPhase phase("sounds");
                LoadCategorySounds(s.game);
            }
            s.stage = State::Stage::Done;
            return false;
        case State::Stage::Done: return false;
    }
    return false;
}

bool CatalogueLoad::Finished() const { return state_->stage == State::Stage::Done; }
bool CatalogueLoad::Failed() const { return state_->failed; }
bool CatalogueLoad::ImagesLoaded() const { return state_->stage != State::Stage::Images && !state_->failed; }

bool LoadAllCatalogues(GameData& game, const CatalogueOptions& options) {
    CatalogueLoad load(game, options);
    while (load.Step()) {
    }
    return !load.Failed();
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
