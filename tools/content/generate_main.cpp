// gimbly-content OUTDIR: writes the default content (catalogues, models,
// textures, interface images, sounds) into OUTDIR, the same bytes every run.
// Thumbnails are rendered afterwards by gimbly-thumbnails.
#include "build_helpers.h"
#include "catalogue_recipe.h"
#include "platform/file_path.h"
#include "sounds.h"
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// An Allegro configuration file, written in the order the entries are added.
class Ini {
public:
    // A blank line goes before every section but the first.
    void Section(const std::string& name) { text_ += (text_.empty() ? "[" : "\n[") + name + "]\n"; }
    void Key(const std::string& key, const std::string& value) { text_ += key + " = " + value + "\n"; }
    // Numbers get two decimals. A small negative such as -0.004 would print as "-0.00", so it is
    // written as plain zero.
    void Key(const std::string& key, double value) {
        char buf[32];
        snprintf(buf, sizeof buf, "%.2f", value);
        std::string s = buf;
        if (s == "-0.00") s = "0.00";
        Key(key, s);
    }
    // Whole numbers are written without decimals. Callers cast sizes to int, because a size_t
    // would be ambiguous between this overload and the double one.
    void Key(const std::string& key, int value) { Key(key, std::to_string(value)); }
    bool Write(const std::string& path) const {
        // Binary mode keeps line ends as "\n" on every platform, so the bytes do not depend on
        // where this runs.
        FILE* f = OpenFile(path, "wb");
        if (!f) return false;
        bool ok = fwrite(text_.data(), 1, text_.size(), f) == text_.size();
        // fclose comes first in the condition so that the file is closed even after a short write.
        // Its result counts too, since buffered data may fail to reach the disk only then.
        return fclose(f) == 0 && ok;
    }

private:
    std::string text_;
};

// Once false it stays false, and main turns it into the exit code.
bool gOk = true;

// A failure does not stop the run, so one run lists every problem it meets.
void Report(bool ok, const std::string& message) {
    if (!ok) {
        fprintf(stderr, "gimbly-content: %s\n", message.c_str());
        gOk = false;
    }
}

void Check(bool ok, const std::string& what) { Report(ok, "failed to write " + what); }

// The paint key: the materials a player's colour goes on, each of which the
// entry's model must have.
void Paint(Ini& ini, const std::vector<std::string>& paint, const Mesh& mesh, const std::string& what) {
    std::string list;
    // The names are joined in the order given, so {"iris", "lid"} becomes "iris, lid". An unknown
    // name is reported but still written.
    for (const std::string& name : paint) {
        bool found = false;
        for (const Material& m : mesh.materials) found = found || m.name == name;
        Report(found, what + ": paint names \"" + name + "\", which its model has no material of");
        list += (list.empty() ? "" : ", ") + name;
    }
    Report(!paint.empty(), what + ": names no paint");
    ini.Key("paint", list);
}

void Triple(Ini& ini, const std::string& prefix, const V3& v) {
    ini.Key(prefix + "X", v.x);
    ini.Key(prefix + "Y", v.y);
    ini.Key(prefix + "Z", v.z);
}

// Writes the textures, then each body's model while its section is added to the one catalogue,
// which is saved last. Everything in a section comes from a single build, so the camera and
// attachment points belong to the mesh that was written.
void WriteBodies(const std::string& data) {
    for (const auto& tex : BodyTextures()) Check(WriteTga(data + "/characters/" + tex.file, tex.make()), tex.file);
    Ini ini;
    auto bodies = Bodies();
    ini.Section("info");
    ini.Key("count", int(bodies.size()));
    for (size_t i = 0; i < bodies.size(); ++i) {
        const BodyRecipe& recipe = bodies[i];
        BodyModel body = recipe.build();
        std::string model = recipe.file + ".ms3d";
        ModelExtras extras;
        extras.comment = "Gimbly 3D body: " + recipe.name;
        // A body without joints passes a null skeleton and is written as a still model.
        Check(WriteModel(data + "/characters/" + model, body.mesh,
                         body.skeleton.joints.empty() ? nullptr : &body.skeleton, extras),
              model);
        // A model over the limit is already on disk by now; the report only makes the run end in
        // failure.
        Report(body.mesh.TriangleCount() <= kMostTriangles, model + " has more than the most triangles");
        printf("  characters/%s: %d triangles%s\n", model.c_str(), body.mesh.TriangleCount(),
               body.skeleton.joints.empty() ? "" : ", animated");
        // Sections are numbered from 0 without gaps, in line with the count written above.
        ini.Section("character" + std::to_string(i));
        ini.Key("model", model);
        ini.Key("thumb", recipe.file + "_thumb.tga");
        ini.Key("name", recipe.name);
        Paint(ini, recipe.paint, body.mesh, model);
        ini.Key("scale", recipe.scale);
        Triple(ini, "Camera", body.camera);
        Triple(ini, "Target", body.target);
        // The names and the points are paired by index, so both need the same order and at least
        // 12 entries.
        for (int k = 0; k < 12; ++k) Triple(ini, kAttachNames[k], body.attach.point[k]);
    }
    Check(ini.Write(data + "/characters.ini"), "characters.ini");
}

// Each part is built twice, at near and at far detail, and the far model is written only when it
// saves enough triangles. Paired categories get a left and a mirrored right model of each.
void WriteCategory(const std::string& data, const CategoryRecipe& cat) {
    std::string folder = data + "/" + cat.folder + "/";
    for (const auto& tex : cat.textures) Check(WriteTga(folder + tex.file, tex.make()), cat.folder + "/" + tex.file);
    Ini ini;
    ini.Section("info");
    ini.Key("count", int(cat.parts.size()));
    for (size_t i = 0; i < cat.parts.size(); ++i) {
        const PartRecipe& part = cat.parts[i];
        Mesh mesh = part.build();
        // Centre shifts the mesh and returns the shift, which the far model and a hat's offset
        // both need below.
        V3 move = mesh.Centre();
        // The lighter model lies where the model does: moved as it was, not centred on its own.
        UseDetail(kFarDetail);
        Mesh far = part.build();
        // The detail setting outlasts the call, so it is put back at once; otherwise the next
        // part's main model would be built coarse.
        UseDetail(kNearDetail);
        far.Translate(move);
        // The far model must have at most 90 percent of the triangles: against 1000, 900 is enough
        // and 901 is not. Multiplying keeps the test in whole numbers.
        const bool lighter = 10 * far.TriangleCount() <= 9 * mesh.TriangleCount();
        ModelExtras extras;
        extras.transparencyMode = part.transparencyMode;
        extras.comment = "Gimbly 3D " + cat.section + ": " + part.name;
        ModelExtras farExtras = extras;
        farExtras.comment += " (drawn small)";
        ini.Section(cat.section + std::to_string(i));
        // The catalogue gets no key for the far file, so only the name with ".far" links it to its
        // model.
        auto write = [&](const std::string& name, Mesh model, Mesh farModel) {
            Check(WriteModel(folder + name + ".ms3d", model, nullptr, extras), name + ".ms3d");
            if (lighter) Check(WriteModel(folder + name + ".far.ms3d", farModel, nullptr, farExtras), name + ".far.ms3d");
        };
        if (cat.paired) {
            // Copies are mirrored because the unmirrored mesh is still needed for the left model,
            // the triangle count and the paint check.
            Mesh right = mesh, farRight = far;
            right.MirrorX();
            farRight.MirrorX();
            write(part.file + "_l", mesh, far);
            write(part.file + "_r", right, farRight);
            ini.Key("LeftModel", part.file + "_l.ms3d");
            ini.Key("RightModel", part.file + "_r.ms3d");
        } else {
            write(part.file, mesh, far);
            ini.Key("model", part.file + ".ms3d");
        }
        Report(mesh.TriangleCount() <= kMostTriangles, part.file + " has more than the most triangles");
        printf("  %s/%s: %d triangles%s", cat.folder.c_str(), part.file.c_str(), mesh.TriangleCount(),
               cat.paired ? " each side" : "");
        if (lighter) printf(", %d drawn small", far.TriangleCount());
        printf("\n");
        // The thumbnail is only named here; its image has to be rendered afterwards under this
        // same name.
        ini.Key("thumb", part.file + "_thumb.tga");
        ini.Key("name", part.name);
        Paint(ini, part.paint, mesh, cat.folder + "/" + part.file);
        // Taking the shift away undoes the centring: if the mesh was moved by -3 in y and the
        // part's offset is 0, the Y written is 3.
        if (cat.hat) {
            // The hat's own standing point goes to the body's hat point plus the adjustment.
            Triple(ini, "Offset", part.offset - move);
            ini.Key("backfaces", part.backfaces ? 1 : 0);
        }
    }
    Check(ini.Write(data + "/" + cat.catalogue), cat.catalogue);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: gimbly-content OUTDIR\n");
        return 2;
    }
    std::string data = argv[1];
    auto categories = PartCategories();
    // With an error_code, create_directories does not throw. A folder that could not be made shows
    // up as failed writes into it.
    std::error_code ec;
    std::filesystem::create_directories(data + "/characters", ec);
    std::filesystem::create_directories(data + "/sounds", ec);
    // This must come before WriteCategory, which starts by writing textures into these folders.
    for (const auto& cat : categories) std::filesystem::create_directories(data + "/" + cat.folder, ec);

    WriteBodies(data);
    for (const auto& cat : categories) WriteCategory(data, cat);
    Check(WriteTga(data + "/none.tga", NoneImage()), "none.tga");
    Check(WriteTga(data + "/menuback.tga", MenuBackground()), "menuback.tga");
    Check(WriteTga(data + "/connecting.tga", ConnectingImage()), "connecting.tga");
    for (const auto& sound : ChoiceSounds())
        Check(WriteWav(data + "/sounds/" + sound.file, sound.make()), std::string("sounds/") + sound.file);
    // Returns 1 if anything was reported during the run, as distinct from 2 for wrong arguments.
    return gOk ? 0 : 1;
}
