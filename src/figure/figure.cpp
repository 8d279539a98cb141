// The figure pass: projection and camera (the network row's fitted to the
// free screen), the two scene lights, a body with its parts where the
// placement puts them. Drawing changes nothing; the idle step does.
#include "figure/figure.h"
#include "game/game_data.h"
#include "figure/figure_placement.h"
#include <GL/gl.h>
#include <GL/glu.h>
#include <allegro.h>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kFieldOfView = 48.0;
constexpr double kNearPlane = 1.0;
constexpr double kFarPlane = 4000.0;
// The share of the free area a row fills at most, each way.
constexpr double kRowFill = 0.92;

// A figure is drawn small, with its parts' far models, where a unit of its
// body's own coordinates covers at most this many pixels: the far models keep
// within 0.8 units of the models, under a pixel there (the row of a network
// game shows figures at about a pixel a unit, the close-up at four or more).
constexpr double kSmallPixelsPerUnit = 1.25;

// The GL matrices a figure is drawn under, read once for it.
struct ViewMatrices {
    Matrix4 modelView, projection;
    GLint viewport[4];
    ViewMatrices() {
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView.m);
        glGetDoublev(GL_PROJECTION_MATRIX, projection.m);
        glGetIntegerv(GL_VIEWPORT, viewport);
    }
};

// Pixels a unit upwards at the centre of the placed model covers on the screen.
double PixelsPerUnit(const PlacedModel& placed, const ViewMatrices& view) {
    const double origin[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    double a[3], b[3];
    TransformPoint(placed.matrix, origin, a);
    TransformPoint(placed.matrix, up, b);
    double ax, ay, az, bx, by, bz;
    if (!gluProject(a[0], a[1], a[2], view.modelView.m, view.projection.m, view.viewport, &ax, &ay, &az) ||
        !gluProject(b[0], b[1], b[2], view.modelView.m, view.projection.m, view.viewport, &bx, &by, &bz))
        return 0.0;
    return std::hypot(bx - ax, by - ay);
}

bool DrawnSmall(const FigurePlacement& placement, const ViewMatrices& view) {
    return !placement.models.empty() && PixelsPerUnit(placement.models.front(), view) <= kSmallPixelsPerUnit;
}

// Whether nothing of the placed model can show: every corner of its box lies
// beyond the same side of the view (clipFromFigure: projection times model
// view). The poses of an animated model can reach out of its box, so it is
// always drawn.
bool OutOfView(const PlacedModel& placed, const Matrix4& clipFromFigure) {
    const ModelResource& model = *placed.model;
    if (model.animated) return false;
    const Matrix4 clip = clipFromFigure * placed.matrix;
    int beyond[6] = {0, 0, 0, 0, 0, 0};  // corners past -x, +x, -y, +y, -z, +z
    for (int corner = 0; corner < 8; ++corner) {
        const double p[3] = {corner & 1 ? model.boundsMax.x : model.boundsMin.x,
                             corner & 2 ? model.boundsMax.y : model.boundsMin.y,
                             corner & 4 ? model.boundsMax.z : model.boundsMin.z};
        double c[4];
        for (int r = 0; r < 4; ++r)
            c[r] = clip.at(r, 0) * p[0] + clip.at(r, 1) * p[1] + clip.at(r, 2) * p[2] + clip.at(r, 3);
        for (int axis = 0; axis < 3; ++axis) {
            if (c[axis] < -c[3]) ++beyond[2 * axis];
            if (c[axis] > c[3]) ++beyond[2 * axis + 1];
        }
    }
    for (int side : beyond)
        if (side == 8) return true;
    return false;
}

// A placed model, drawn with its list of the current frame in its paint.
void DrawPlaced(const PlacedModel& placed, bool small) {
    if (placed.showsBackFaces) glDisable(GL_CULL_FACE);
    glPushMatrix();
    glMultMatrixd(placed.matrix.m);
    placed.model->DrawPainted(small, placed.paint);
    glPopMatrix();
    if (placed.showsBackFaces) glEnable(GL_CULL_FACE);
}

}  // namespace

void SetupView3D(const ViewCamera& camera) { SetupView3D(camera, SCREEN_W, SCREEN_H); }

void SetupView3D(const ViewCamera& camera, int screenW, int screenH) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Moving the picture after the projection keeps the perspective centred
    // on the line of sight: a row seen this way looks the same at both ends.
    if (camera.shiftX != 0.0f || camera.shiftY != 0.0f) glTranslated(camera.shiftX, camera.shiftY, 0.0);
    gluPerspective(kFieldOfView, static_cast<double>(screenW) / std::max(screenH, 1), kNearPlane, kFarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(camera.eye.x, camera.eye.y, camera.eye.z, camera.target.x, camera.target.y,
              camera.target.z, camera.up.x, camera.up.y, camera.up.z);
}

int RowFigureX(int index, int count) {
    const int start = (kRowSpacing * count - kRowSpacing) / 2;
    return start - kRowSpacing * index;
}

ViewCamera RowCamera(int count, int screenW, int screenH, const ScreenArea& free) {
    const double width = std::max(screenW, 1), height = std::max(screenH, 1);
    // The free area in normalised device coordinates: its centre and half sizes.
    const double halfWidth = std::max(free.right - free.left, 1) / width;
    const double halfHeight = std::max(free.bottom - free.top, 1) / height;
    ViewCamera camera;
    camera.shiftX = static_cast<float>((free.left + free.right) / width - 1.0);
    camera.shiftY = static_cast<float>(1.0 - (free.top + free.bottom) / height);
    const double focal = 1.0 / std::tan(kFieldOfView * M_PI / 360.0);
    const double rowHalfWidth = RowFigureX(0, std::max(count, 1)) + kRowRoom.halfWidth;
    const double rowHalfHeight = (kRowRoom.top - kRowRoom.bottom) / 2.0;
    // The row's front shows widest and tallest: from there it must fit both ways.
    const double toFront = std::max(focal * height / width * rowHalfWidth / (kRowFill * halfWidth),
                                    focal * rowHalfHeight / (kRowFill * halfHeight));
    const float middle = (kRowRoom.top + kRowRoom.bottom) / 2.0f;
    camera.eye = Vector3(0.0f, middle, static_cast<float>(kRowRoom.front - toFront));
    camera.target = Vector3(0.0f, middle, 0.0f);
    return camera;
}

SceneLights::SceneLights() {
    static const GLfloat position0[] = {-1.0f, 0.5f, -1.0f, 0.0f};
    static const GLfloat position1[] = {1.0f, 0.5f, 1.0f, 0.0f};
    static const GLfloat ambient[] = {0.5f, 0.5f, 0.5f, 1.0f};
    static const GLfloat diffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};
    static const GLfloat specular[] = {0.5f, 0.5f, 0.5f, 1.0f};
    glPushMatrix();
    glLightfv(GL_LIGHT0, GL_POSITION, position0);
    glLightfv(GL_LIGHT1, GL_POSITION, position1);
    for (GLenum light : {GL_LIGHT0, GL_LIGHT1}) {
        glLightfv(light, GL_AMBIENT, ambient);
        glLightfv(light, GL_DIFFUSE, diffuse);
        glLightfv(light, GL_SPECULAR, specular);
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glPopMatrix();
}

SceneLights::~SceneLights() {
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    glDisable(GL_LIGHTING);
}

bool FigureDrawnSmall(const FigurePlacement& placement) { return DrawnSmall(placement, ViewMatrices()); }

bool PlacedOutOfView(const PlacedModel& placed) {
    const ViewMatrices view;
    return OutOfView(placed, view.projection * view.modelView);
}

int HalfwayFlushAfter(const std::vector<size_t>& triangles) {
    size_t total = 0, issued = 0;
    for (size_t t : triangles) total += t;
    const int last = static_cast<int>(triangles.size()) - 1;
    for (int i = 0; i < last; ++i) {
        issued += triangles[static_cast<size_t>(i)];
        if (2 * issued >= total) return i;
    }
    return -1;  // the frame's own end hands the last model over
}

void FigureFrame::Add(const PlayerInfo& player, float x, float y, float z) {
    Add(PlaceFigure(gGame, player, x, y, z));
}

void FigureFrame::Add(FigurePlacement placement) {
    if (placement.models.empty()) return;
    const ViewMatrices view;
    Shown figure;
    figure.scaled = placement.scaled;
    figure.small = DrawnSmall(placement, view);
    const Matrix4 clipFromFigure = view.projection * view.modelView;
    for (PlacedModel& placed : placement.models) {
        const ModelResource& model = *placed.model;
        if (model.loaded && model.hasLists && !OutOfView(placed, clipFromFigure))
            figure.inView.push_back(std::move(placed));
    }
    shown.push_back(std::move(figure));
}

void FigureFrame::Draw() const {
    std::vector<size_t> triangles;
    for (const Shown& figure : shown)
        for (const PlacedModel& placed : figure.inView)
            triangles.push_back(placed.model->TrianglesFor(figure.small));
    const int flushAfter = HalfwayFlushAfter(triangles);
    int drawn = 0;
    for (const Shown& figure : shown) {
        if (figure.scaled) glEnable(GL_NORMALIZE);
        glEnable(GL_DEPTH_TEST);
        for (const PlacedModel& placed : figure.inView) {
            DrawPlaced(placed, figure.small);
            if (drawn++ == flushAfter) glFlush();
        }
        if (figure.scaled) glDisable(GL_NORMALIZE);
    }
}

void DrawFigure(const PlayerInfo& player, float x, float y, float z) {
    FigureFrame frame;
    frame.Add(player, x, y, z);
    frame.Draw();
}
