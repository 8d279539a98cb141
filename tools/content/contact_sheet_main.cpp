// gimbly-contact-sheets DIST_DIR OUT_DIR: the whole wardrobe at a glance.
// Loads the shipped catalogues the way the program does and draws, with the
// program's figure code, bodies.png (every body from the front and turned)
// and one sheet per part category (every entry on every body, close up on
// where it sits, its name under it), into OUT_DIR. Needs an X display.
#include "drawing_session.h"
#include "game/categories.h"
#include "figure/figure.h"
#include "figure/figure_placement.h"
#include <allegro.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kCell = 120;       // pixels of a picture on the sheet
constexpr int kSupersample = 4;  // drawn this much larger each way, then scaled down
constexpr int kGap = 4;
constexpr int kSky[3] = {161, 214, 255};
constexpr double kFieldOfView = 30.0;

struct View {
    double yaw, pitch;  // degrees: turned about the vertical (towards the figure's left), looking down
    double reach;       // how much of the figure around the part shows, as a share of the body's height
};

// How each category is looked at: turned enough that a part poking through
// the body, or floating off it, shows.
View ViewOf(PartCategory c) {
    switch (c) {
        case CategoryCharacter: return {0, 5, 0};
        case CategoryEars: return {15, 8, 0.3};
        case CategoryFeet: return {35, 18, 0.28};
        case CategoryHat: return {30, 16, 0.36};
        default: return {35, 6, 0.26};
    }
}

// Where the models of a category sit on the figure: the box around them.
bool PartBox(const FigurePlacement& placement, PartCategory c, double lo[3], double hi[3]) {
    bool any = false;
    for (int i = 0; i < 3; ++i) lo[i] = 1e30, hi[i] = -1e30;
    for (const PlacedModel& placed : placement.models) {
        if (placed.category != c) continue;
        const ModelResource& m = *placed.model;
        for (int corner = 0; corner < 8; ++corner) {
            const double p[3] = {corner & 1 ? m.boundsMax.x : m.boundsMin.x, corner & 2 ? m.boundsMax.y : m.boundsMin.y,
                                 corner & 4 ? m.boundsMax.z : m.boundsMin.z};
            double w[3];
            TransformPoint(placed.matrix, p, w);
            for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], w[i]), hi[i] = std::max(hi[i], w[i]);
        }
        any = true;
    }
    return any;
}

// The figure drawn looking at the box from the view, with room around it.
void DrawLookingAt(const PlayerInfo& player, const double lo[3], const double hi[3], const View& view,
                   double least) {
    const double centre[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
    double radius = 0;
    for (int i = 0; i < 3; ++i) radius += (hi[i] - lo[i]) * (hi[i] - lo[i]) / 4;
    radius = std::max(std::sqrt(radius) * 1.1, least);
    const double distance = radius / std::tan(kFieldOfView / 2 * M_PI / 180);
    const double yaw = view.yaw * M_PI / 180, pitch = view.pitch * M_PI / 180;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfView, 1.0, 1.0, 4000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(centre[0] - distance * std::sin(yaw) * std::cos(pitch), centre[1] + distance * std::sin(pitch),
              centre[2] - distance * std::cos(yaw) * std::cos(pitch), centre[0], centre[1], centre[2], 0, 1, 0);
    SceneLights lights;
    DrawFigure(player, 0, 0, 0);
}

RgbaImage Cell(const PlayerInfo& player, PartCategory c, const View& view) {
    const FigurePlacement placement = PlaceFigure(gGame, player, 0, 0, 0);
    double lo[3], hi[3], bodyLo[3], bodyHi[3];
    if (!PartBox(placement, CategoryCharacter, bodyLo, bodyHi)) return RgbaImage();
    if (c == CategoryCharacter || !PartBox(placement, c, lo, hi))
        std::copy(bodyLo, bodyLo + 3, lo), std::copy(bodyHi, bodyHi + 3, hi);
    const double least = view.reach * (bodyHi[1] - bodyLo[1]);
    return DrawOffscreen(kCell, kCell, kSupersample, kSky[0], kSky[1], kSky[2],
                         [&] { DrawLookingAt(player, lo, hi, view, least); });
}

// A sheet being laid out on an Allegro memory bitmap, with the program's font.
class Sheet {
public:
    Sheet(int columns, int rows, FONT* font, const std::string& title)
        : font_(font), line_(text_height(font) + 4) {
        bitmap_ = create_bitmap_ex(32, columns * (kCell + kGap) + kGap, 2 * line_ + rows * (kCell + line_ + kGap) + kGap);
        clear_to_color(bitmap_, makecol32(235, 240, 248));
        textout_ex(bitmap_, font_, title.c_str(), kGap, 2, makecol32(30, 40, 70), -1);
    }
    ~Sheet() { destroy_bitmap(bitmap_); }
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    // A caption over a column (the body it shows).
    void Heading(int column, const std::string& text) { Caption(column, line_ + 2, text, makecol32(30, 40, 70)); }
    void Put(int column, int row, const RgbaImage& picture, const std::string& caption) {
        const int x = kGap + column * (kCell + kGap), y = 2 * line_ + row * (kCell + line_ + kGap);
        for (int py = 0; py < picture.height; ++py)
            for (int px = 0; px < picture.width; ++px) {
                const uint8_t* p = &picture.pixels[(size_t(py) * picture.width + px) * 4];
                putpixel(bitmap_, x + px, y + py, makecol32(p[0], p[1], p[2]));
            }
        Caption(column, y + kCell + 2, caption, makecol32(20, 20, 30));
    }
    bool Write(const std::string& path) const {
        RgbaImage image;
        image.width = bitmap_->w;
        image.height = bitmap_->h;
        image.pixels.resize(size_t(image.width) * image.height * 4);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const int c = getpixel(bitmap_, x, y);
                uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
                p[0] = uint8_t(getr32(c)), p[1] = uint8_t(getg32(c)), p[2] = uint8_t(getb32(c)), p[3] = 255;
            }
        std::string error;
        if (WritePngFile(path, image, false, error)) return true;
        fprintf(stderr, "gimbly-contact-sheets: %s: %s\n", path.c_str(), error.c_str());
        return false;
    }

private:
    // Centred under (or over) a column, cut short to fit it.
    void Caption(int column, int y, std::string text, int colour) {
        while (text.size() > 1 && text_length(font_, text.c_str()) > kCell) text.pop_back();
        const int x = kGap + column * (kCell + kGap) + (kCell - text_length(font_, text.c_str())) / 2;
        textout_ex(bitmap_, font_, text.c_str(), x, y, colour, -1);
    }

    BITMAP* bitmap_ = nullptr;
    FONT* font_;
    int line_;
};

std::vector<std::string> NamesOf(PartCategory c) {
    std::vector<std::string> names;
    VisitCatalogue(gGame, c, [&](const auto& records) {
        for (const auto& r : records) names.push_back(r.name);
    });
    return names;
}

bool BodySheet(FONT* font, const std::string& out) {
    const int bodies = gGame.CatalogueSize(CategoryCharacter);
    Sheet sheet(bodies, 2, font, "Bodies: " + std::to_string(bodies) + ", from the front and turned");
    const std::vector<std::string> names = NamesOf(CategoryCharacter);
    const int none[kPartCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    for (int b = 0; b < bodies; ++b) {
        const PlayerInfo player = FigureOf(b, none);
        sheet.Put(b, 0, Cell(player, CategoryCharacter, ViewOf(CategoryCharacter)), names[size_t(b)]);
        sheet.Put(b, 1, Cell(player, CategoryCharacter, {40, 12, 0}), names[size_t(b)]);
    }
    return sheet.Write(out + "/bodies.png");
}

bool PartSheet(PartCategory c, FONT* font, const std::string& out) {
    const int bodies = gGame.CatalogueSize(CategoryCharacter), entries = gGame.CatalogueSize(c);
    const CategoryInfo& info = CategoryOf(c);
    std::string title = info.pluralName;
    title[0] = char(std::toupper(static_cast<unsigned char>(title[0])));
    Sheet sheet(bodies, entries, font, title + ": " + std::to_string(entries) + " on every body");
    const std::vector<std::string> bodyNames = NamesOf(CategoryCharacter), names = NamesOf(c);
    for (int b = 0; b < bodies; ++b) sheet.Heading(b, bodyNames[size_t(b)]);
    for (int e = 0; e < entries; ++e)
        for (int b = 0; b < bodies; ++b) {
            int parts[kPartCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
            parts[c - 1] = e;
            sheet.Put(b, e, Cell(FigureOf(b, parts), c, ViewOf(c)), names[size_t(e)]);
        }
    return sheet.Write(out + "/" + info.pluralName + ".png");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: gimbly-contact-sheets DIST_DIR OUT_DIR\n");
        return 2;
    }
    std::string out = argv[2];
    if (out[0] != '/') out = std::string(getcwd(nullptr, 0)) + "/" + out;
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (!OpenDrawingSession("gimbly-contact-sheets", argv[1], 640, 480)) return 1;
    DATAFILE* data = load_datafile("Gimbly3D.dat");
    if (!data) {
        fprintf(stderr, "gimbly-contact-sheets: no Gimbly3D.dat (the program's font) in %s\n", argv[1]);
        return 1;
    }
    FONT* font = static_cast<FONT*>(data[0].dat);
    bool ok = BodySheet(font, out);
    for (int c = CategoryEyes; c <= CategoryHat; ++c) ok = PartSheet(PartCategory(c), font, out) && ok;
    unload_datafile(data);
    CloseDrawingSession();
    return ok ? 0 : 1;
}
END_OF_MAIN()
