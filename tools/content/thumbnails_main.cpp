// gimbly-thumbnails DATA_DIR: renders the picker thumbnail of every catalogue
// entry from its own models with the program's model code (ModelResource and
// the scene lights), 4x supersampled, and writes it where the entry's thumb
// key points. Needs an X display (Xvfb will do).
#include "image.h"
#include "platform/file_path.h"
#include "figure/figure.h"
#include "models/model_resource.h"
#include <allegro.h>
#include <alleggl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Turns the models of nine catalogues into small TGA pictures. main opens one OpenGL window and
// passes each row of the category table to RenderCategory, which makes that catalogue Allegro's
// current config file, loads each entry's one or two models and hands them to Render. Render
// frames them, draws at kSuper times the size into the back buffer, reads that back and averages
// it down. The window must hold the enlarged picture: 128 x 4 = 512, so a larger factor or picture
// needs a larger window in main.
constexpr int kSuper = 4;   // supersampling factor per axis

// A positive yaw moves the camera towards +X and a positive pitch raises it; the models themselves
// stay unturned.
struct View {
    double yaw, pitch;   // degrees: turn about the vertical axis, look down
};

// Entry i is read from the config section named section + i, such as "hat0", and folder holds both
// its models and its thumbnail.
struct Category {
    const char* catalogue;
    const char* section;
    const char* folder;
    int kind;            // 0 body, 1 single model, 2 left + right
    View view;
};

const Category kCategories[] = {
    {"characters.ini", "character", "characters", 0, {-18, 8}},
    {"eyes.ini", "eyes", "eyes", 2, {0, 4}},
    {"ears.ini", "ears", "ears", 2, {0, 6}},
    {"noses.ini", "nose", "noses", 1, {-35, 10}},
    {"mouths.ini", "mouth", "mouths", 1, {-10, 6}},
    {"eyebrows.ini", "eyebrows", "eyebrows", 2, {0, 4}},
    {"moustaches.ini", "moustache", "moustaches", 1, {-10, 6}},
    {"feet.ini", "feet", "feet", 2, {-30, 22}},
    {"hats.ini", "hat", "hats", 1, {-20, 14}},
};

// Borrows the model: the pointer refers to a local of RenderCategory, which must outlive the
// Render call. x shifts the model sideways.
struct Placed {
    ModelResource* model;
    float x;
};

std::string ConfigText(const char* section, const char* key) {
    const char* v = get_config_string(section, key, "");
    return v ? v : "";
}

// Draws the models side by side, framed to fill the picture, and saves it.
bool Render(const std::vector<Placed>& models, const View& view, bool backfaces, int width, int height,
            int bgR, int bgG, int bgB, const std::string& out) {
    const int w = width * kSuper, h = height * kSuper;
    glViewport(0, 0, w, h);
    glClearColor(bgR / 255.0f, bgG / 255.0f, bgB / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Bounds of the whole arrangement.
    double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
    // The bounds start inverted so that the first model replaces them; an empty list would leave
    // them inverted, so callers pass at least one model.
    for (const auto& p : models) {
        lo[0] = std::min(lo[0], double(p.x + p.model->boundsMin.x));
        hi[0] = std::max(hi[0], double(p.x + p.model->boundsMax.x));
        lo[1] = std::min(lo[1], double(p.model->boundsMin.y));
        hi[1] = std::max(hi[1], double(p.model->boundsMax.y));
        lo[2] = std::min(lo[2], double(p.model->boundsMin.z));
        hi[2] = std::max(hi[2], double(p.model->boundsMax.z));
    }
    double cx = (lo[0] + hi[0]) / 2, cy = (lo[1] + hi[1]) / 2, cz = (lo[2] + hi[2]) / 2;
    double hx = (hi[0] - lo[0]) / 2, hy = (hi[1] - lo[1]) / 2, hz = (hi[2] - lo[2]) / 2;
    const double fov = 30.0, t = std::tan(fov / 2 * M_PI / 180), aspect = double(width) / height;
    double yaw = view.yaw * M_PI / 180, pitch = view.pitch * M_PI / 180;
    // Extents as seen from the turned camera, with a margin.
    double ex = std::fabs(hx * std::cos(yaw)) + std::fabs(hz * std::sin(yaw));
    // Half the size of the turned box along the line of sight, which both the tilted height and
    // the camera distance need.
    double depth = std::fabs(hx * std::sin(yaw)) + std::fabs(hz * std::cos(yaw));
    double ey = std::fabs(hy * std::cos(pitch)) + std::fabs(depth * std::sin(pitch));
    // Takes the larger of the distances that fit the height and the width, adds 12 percent, then
    // adds depth so that the nearest face still fits. With half sizes of 10, no turn and a square
    // picture: 10 / 0.268 = 37.3, times 1.12 = 41.8, plus 10 = 51.8.
    double distance = std::max(ey / t, ex / (t * aspect)) * 1.12 + depth;

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fov, aspect, 1.0, 4000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The figure's front faces -Z; the camera stands in front, turned by yaw.
    double eyeX = cx + distance * std::sin(yaw) * std::cos(pitch);
    double eyeY = cy + distance * std::sin(pitch);
    double eyeZ = cz - distance * std::cos(yaw) * std::cos(pitch);
    gluLookAt(eyeX, eyeY, eyeZ, cx, cy, cz, 0, 1, 0);
    {
        SceneLights lights;
        if (backfaces) glDisable(GL_CULL_FACE);
        for (const auto& p : models) p.model->DrawAt(p.x, 0, 0, 0, 0, 0);
        // Restores the culling main switched on, so one entry's backfaces setting does not carry
        // over to the next.
        glEnable(GL_CULL_FACE);
    }
    glFinish();

    std::vector<uint8_t> big(size_t(w) * h * 3), small(size_t(width) * height * 3);
    // The averaging below indexes big as w * 3 bytes per row without padding, which an alignment
    // of 1 ensures at any width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads the back buffer before the flip, because its contents are undefined once the buffers
    // are swapped.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, big.data());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int sy = 0; sy < kSuper; ++sy)
                    for (int sx = 0; sx < kSuper; ++sx)
                        sum += big[(size_t(y * kSuper + sy) * w + (x * kSuper + sx)) * 3 + c];
                // Adding half the divisor rounds to nearest: one sample of 255 among 15 black ones
                // gives (255 + 8) / 16 = 16.
                small[(size_t(y) * width + x) * 3 + c] = uint8_t((sum + kSuper * kSuper / 2) / (kSuper * kSuper));
            }
    allegro_gl_flip();
    return WriteTgaRows(out, width, height, small);
}

bool Load(ModelResource& m, const std::string& path) {
    if (m.LoadModel(path.c_str())) return true;
    fprintf(stderr, "gimbly-thumbnails: %s\n", m.error.c_str());
    return false;
}

bool RenderCategory(const std::string& data, const Category& cat) {
    set_config_file(ResolvePath(data + "/" + cat.catalogue).c_str());
    int count = get_config_int("info", "count", 0);
    // A catalogue without entries, or without a readable count, counts as a failure.
    bool ok = count > 0;
    for (int i = 0; i < count; ++i) {
        std::string section = cat.section + std::to_string(i);
        std::string folder = data + "/" + cat.folder + "/";
        std::string thumb = ConfigText(section.c_str(), "thumb");
        bool backfaces = get_config_int(section.c_str(), "backfaces", 0) != 0;
        ModelResource first, second;
        std::vector<Placed> placed;
        if (cat.kind == 2) {
            std::string left = ConfigText(section.c_str(), "LeftModel");
            std::string right = ConfigText(section.c_str(), "RightModel");
            // A model that does not load ends the whole category, while a picture that cannot be
            // written lets the remaining entries go on.
            if (!Load(first, folder + left) || !Load(second, folder + right)) return false;
            // The figure's left side is -X, so the left part goes there, as on a figure.
            float gap = 0.08f * std::max(first.size.x, second.size.x) + 1.0f;
            // For two centred models 20 wide, gap is 0.08 * 20 + 1 = 2.6, so they stand at -12.6
            // and 12.6 with 5.2 between their inner edges.
            placed.push_back({&first, -(first.halfSize.x + gap)});
            placed.push_back({&second, second.halfSize.x + gap});
        } else {
            if (!Load(first, folder + ConfigText(section.c_str(), "model"))) return false;
            placed.push_back({&first, 0});
        }
        bool body = cat.kind == 0;
        // Render stands before && ok so that an earlier failure does not skip this picture; main's
        // loop uses the same order.
        ok = Render(placed, cat.view, backfaces, 128, body ? 128 : 96, body ? 151 : 51, body ? 151 : 127,
                    body ? 151 : 178, folder + thumb) && ok;
        first.Free();
        second.Free();
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: gimbly-thumbnails DATA_DIR\n");
        return 2;
    }
    if (allegro_init() != 0) return 1;
    install_timer();
    install_keyboard();
    install_mouse();
    if (install_allegro_gl() != 0) return 1;
    allegro_gl_clear_settings();
    // The display settings must be made before set_gfx_mode, which creates the OpenGL window from
    // them.
    allegro_gl_set(AGL_COLOR_DEPTH, 32);
    allegro_gl_set(AGL_Z_DEPTH, 24);
    allegro_gl_set(AGL_DOUBLEBUFFER, 1);
    allegro_gl_set(AGL_WINDOWED, TRUE);
    allegro_gl_set(AGL_RENDERMETHOD, 1);
    allegro_gl_set(AGL_SUGGEST, AGL_COLOR_DEPTH | AGL_DOUBLEBUFFER | AGL_RENDERMETHOD | AGL_Z_DEPTH | AGL_WINDOWED);
    set_color_depth(32);
    if (set_gfx_mode(GFX_OPENGL, 512, 512, 0, 0) != 0) {
        fprintf(stderr, "gimbly-thumbnails: no OpenGL window (%s)\n", allegro_error);
        return 1;
    }
    allegro_gl_use_mipmapping(TRUE);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    bool ok = true;
    for (const auto& cat : kCategories) ok = RenderCategory(argv[1], cat) && ok;
    return ok ? 0 : 1;
}
END_OF_MAIN()
