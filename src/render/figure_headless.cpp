// Catalogues without a display: the keys the program's catalogue loader
// reads (game/catalogue.cpp), the models through msModel alone.
#include "render/figure_headless.h"
#include "game/categories.h"
#include "gui/file_path.h"
#include <allegro.h>
#include <cstdio>

namespace {

// Fills the game's records from each category's config file and keeps the path of each model read.
// LoadCataloguesWithoutDisplay goes through the categories in order; for each, LoadCatalogue makes
// that config file current, and a Reader fills one record per section, its models coming through
// LoadModelWithoutDisplay. The config calls name no file, so they read whichever was set last: a
// category's entries and paths must both be read before the next category begins. A category that
// fails makes the whole load undo itself.
const char* const kAttachNames[kAttachPointCount] = {
    "LeftEye", "RightEye", "LeftEar", "RightEar", "Nose", "Mouth",
    "LeftEyebrow", "RightEyebrow", "Moustache", "LeftFoot", "RightFoot", "Hat",
};

std::string ReadText(const char* section, const char* key, const char* fallback) {
    const char* value = get_config_string(section, key, fallback);
    return value ? std::string(value) : std::string(fallback);
}

Vector3 ReadVector(const char* section, const std::string& prefix, const Vector3& fallback) {
    return Vector3(get_config_float(section, (prefix + "X").c_str(), fallback.x),
                   get_config_float(section, (prefix + "Y").c_str(), fallback.y),
                   get_config_float(section, (prefix + "Z").c_str(), fallback.z));
}

// The overload of Load is picked by the record's type, so LoadCatalogue can serve every category
// with one body. After a false return `error` holds the reason. The category is kept by reference
// and must outlive the reader.
class Reader {
public:
    explicit Reader(const CategoryInfo& info) : info_(info) {}
    std::string error;

    bool Load(CharacterInfo& body, const char* section) {
        // Tested before Model, which would otherwise join an empty name to the folder and try to
        // read the folder itself as a model.
        if (ReadText(section, "model", "").empty()) {
            error = std::string("No model specified for ") + section;
            return false;
        }
        if (!Model(body.model, section, "model")) return false;
        body.modelFile = ReadText(section, "model", "");
        body.name = ReadText(section, "name", "(no name)");
        body.scale = get_config_float(section, "scale", 1.0f);
        body.camera = ReadVector(section, "Camera", Vector3(0.0f, 0.0f, -500.0f));
        body.target = ReadVector(section, "Target", Vector3());
        // kAttachNames is indexed by attach point, so its order must match that of body.attach: p
        // = 0 reads LeftEyeX, LeftEyeY and LeftEyeZ. A missing key leaves that coordinate at 0.
        for (int p = 0; p < kAttachPointCount; ++p) body.attach[p] = ReadVector(section, kAttachNames[p], Vector3());
        return true;
    }

    bool Load(PartInfo& part, const char* section) {
        if (!Model(part.model, section, "model")) return false;
        part.modelFile = ReadText(section, "model", "");
        part.name = ReadText(section, "name", "");
        return true;
    }

    bool Load(PairedPartInfo& part, const char* section) {
        // When the right model fails, the left one is already loaded; LoadCatalogue frees both
        // through FreeRecord.
        if (!Model(part.leftModel, section, "LeftModel") || !Model(part.rightModel, section, "RightModel"))
            return false;
        // Only the left file's name stays in the record. The path of the right model is found
        // through modelPaths.
        part.modelFile = ReadText(section, "LeftModel", "");
        part.name = ReadText(section, "name", "");
        return true;
    }

    bool Load(HatInfo& hat, const char* section) {
        if (!Model(hat.model, section, "model")) return false;
        hat.modelFile = ReadText(section, "model", "");
        hat.name = ReadText(section, "name", "");
        hat.offset = ReadVector(section, "Offset", Vector3());
        hat.backfaces = get_config_int(section, "backfaces", 0) != 0;
        return true;
    }

private:
    bool Model(ModelResource& model, const char* section, const char* key) {
        // Folder and name are joined with nothing between them, so the folder has to end in its
        // own separator. RememberPath must build the path in the same way.
        const std::string path = std::string(info_.folder) + ReadText(section, key, "");
        if (!LoadModelWithoutDisplay(model, path)) {
            error = model.error;
            return false;
        }
        return true;
    }

    const CategoryInfo& info_;
};

void FreeRecord(CharacterInfo& body) { body.model.Free(); }
void FreeRecord(PartInfo& part) { part.model.Free(); }
void FreeRecord(PairedPartInfo& part) {
    part.leftModel.Free();
    part.rightModel.Free();
}
void FreeRecord(HatInfo& hat) { hat.model.Free(); }

// The models' files, once the vectors holding them no longer move.
void RememberPath(HeadlessCatalogues& loaded, const ModelResource& model, const CategoryInfo& info,
                  const char* section, const char* key) {
    loaded.modelPaths[&model] = std::string(info.folder) + ReadText(section, key, "");
}
void RememberPaths(HeadlessCatalogues& loaded, const CharacterInfo& r, const CategoryInfo& info, const char* s) {
    RememberPath(loaded, r.model, info, s, "model");
}
void RememberPaths(HeadlessCatalogues& loaded, const PartInfo& r, const CategoryInfo& info, const char* s) {
    RememberPath(loaded, r.model, info, s, "model");
}
void RememberPaths(HeadlessCatalogues& loaded, const PairedPartInfo& r, const CategoryInfo& info, const char* s) {
    RememberPath(loaded, r.leftModel, info, s, "LeftModel");
    RememberPath(loaded, r.rightModel, info, s, "RightModel");
}
void RememberPaths(HeadlessCatalogues& loaded, const HatInfo& r, const CategoryInfo& info, const char* s) {
    RememberPath(loaded, r.model, info, s, "model");
}

// Appends to `records` and expects it empty: record i is later matched with section i. That holds
// because loading stops at the first failure and so leaves no gaps.
template <class Record>
bool LoadCatalogue(HeadlessCatalogues& loaded, const CategoryInfo& info, std::vector<Record>& records,
                   std::string& error) {
    set_config_file(ResolvePath(info.file).c_str());
    const int count = get_config_int("info", "count", 0);
    if (count == 0) {
        error = std::string("No ") + info.pluralName + " found in " + info.fileName;
        return false;
    }
    Reader reader(info);
    // A negative count reads as a very large one; the first missing section stops it.
    for (unsigned i = 0; i < static_cast<unsigned>(count); ++i) {
        char section[64];
        snprintf(section, sizeof section, info.sectionPattern, static_cast<int>(i));
        records.emplace_back();
        // ModelResource declares no destructor, so pop_back alone would leak what a half-loaded
        // record holds; it is freed first.
        if (!reader.Load(records.back(), section)) {
            FreeRecord(records.back());
            records.pop_back();
            loaded.stopped[info.category] = std::string(info.fileName) + " stops at " + section + ": " + reader.error;
            break;
        }
    }
    for (size_t i = 0; i < records.size(); ++i) {
        char section[64];
        snprintf(section, sizeof section, info.sectionPattern, static_cast<int>(i));
        RememberPaths(loaded, records[i], info, section);
    }
    // Reached when the very first entry fails. A later failure keeps the entries before it, leaves
    // its reason in `stopped` and still counts as success.
    if (records.empty()) {
        error = reader.error;
        return false;
    }
    return true;
}

}  // namespace

bool LoadModelWithoutDisplay(ModelResource& model, const std::string& path) {
    if (model.loaded) model.Free();
    if (!model.model) {
        model.model = new msModel();
        model.ownsModel = true;
    }
    model.animated = false;
    // Written before anything can fail and cleared only when the model is ready, so the failing
    // exits need no text of their own.
    model.error = "Unable to load model from " + path;
    std::string bytes;
    // ReadFromMemory parses without asking for textures, which LoadFromMemory would do.
    if (!ReadWholeFile(path, bytes) ||
        !model.model->ReadFromMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        model.Free();
        return false;
    }
    // Joints decide this, not the frame count: a file with 30 frames and no joints is static and
    // skips the skeleton and the pose below.
    model.animated = !model.model->joints.empty();
    // The program refuses what it could not compile into display lists.
    if (model.CompiledCorners() > kMaxCompiledCorners) {
        model.Free();
        return false;
    }
    model.CentreModel();
    if (model.animated) model.model->BuildSkeleton();
    model.currentFrame = 0.0f;
    if (model.animated) model.model->PoseAtFrame(0.0f);
    model.error.clear();
    model.loaded = true;
    return true;
}

bool LoadCataloguesWithoutDisplay(GameData& game, HeadlessCatalogues& loaded, std::string& error) {
    for (int c = 0; c < kCategoryCount; ++c) {
        const CategoryInfo& info = CategoryOf(static_cast<PartCategory>(c));
        bool ok = true;
        // VisitCatalogue passes the category's own vector to the generic lambda; the result comes
        // back through `ok`, which the lambda holds by reference.
        VisitCatalogue(game, info.category, [&](auto& records) { ok = LoadCatalogue(loaded, info, records, error); });
        if (!ok) {
            // The categories loaded before this one are given up too. `error` lives outside
            // `loaded`, so the reason survives the reset.
            UnloadCataloguesWithoutDisplay(game, loaded);
            return false;
        }
    }
    return true;
}

void UnloadCataloguesWithoutDisplay(GameData& game, HeadlessCatalogues& loaded) {
    for (int c = 0; c < kCategoryCount; ++c)
        VisitCatalogue(game, static_cast<PartCategory>(c), [](auto& records) {
            // Models are freed by hand before clear, which would only drop the pointers to them.
            for (auto& record : records) FreeRecord(record);
            records.clear();
        });
    // The keys of modelPaths are addresses inside the records just cleared, so the map must go
    // with them.
    loaded = HeadlessCatalogues();
}
