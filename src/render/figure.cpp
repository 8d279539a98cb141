// The figure pass: projection and camera, the two scene lights, a body with
// its parts where the placement puts them. Drawing changes nothing; the idle
// step does.
#include "render/figure.h"
#include "game/game_data.h"
#include "render/figure_placement.h"
#include <GL/gl.h>
#include <GL/glu.h>
#include <allegro.h>
#include <cmath>

namespace {

constexpr double kFieldOfView = 48.0;
constexpr double kNearPlane = 1.0;
constexpr double kFarPlane = 4000.0;

// A figure is drawn small, with its parts' far models, where a unit of its
// body's own coordinates covers at most this many pixels: the far models keep
// within 0.8 units of the models, under a pixel there (the row of a network
// game shows figures at about a pixel a unit, the close-up at four or more).
constexpr double kSmallPixelsPerUnit = 1.25;

// Pixels a unit upwards at the centre of the placed model covers on the
// screen under the current GL matrices.
double PixelsPerUnit(const PlacedModel& placed) {
    const double origin[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    double a[3], b[3];
    TransformPoint(placed.matrix, origin, a);
    TransformPoint(placed.matrix, up, b);
    GLdouble modelView[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    double ax, ay, az, bx, by, bz;
    if (!gluProject(a[0], a[1], a[2], modelView, projection, viewport, &ax, &ay, &az) ||
        !gluProject(b[0], b[1], b[2], modelView, projection, viewport, &bx, &by, &bz))
        return 0.0;
    return std::hypot(bx - ax, by - ay);
}

// A placed model, drawn with its list of the current frame.
void DrawPlaced(const PlacedModel& placed, bool small) {
    const ModelResource& model = *placed.model;
    if (!model.loaded || !model.hasLists) return;
    if (placed.showsBackFaces) glDisable(GL_CULL_FACE);
    glPushMatrix();
    glMultMatrixd(placed.matrix.m);
    glCallList(model.ListFor(small));
    glPopMatrix();
    if (placed.showsBackFaces) glEnable(GL_CULL_FACE);
}

}  // namespace

void SetupView3D(const ViewCamera& camera) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfView, static_cast<double>(SCREEN_W) / SCREEN_H, kNearPlane, kFarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(camera.eye.x, camera.eye.y, camera.eye.z, camera.target.x, camera.target.y,
              camera.target.z, camera.up.x, camera.up.y, camera.up.z);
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

bool FigureDrawnSmall(const FigurePlacement& placement) {
    return !placement.models.empty() && PixelsPerUnit(placement.models.front()) <= kSmallPixelsPerUnit;
}

void DrawFigure(const PlayerInfo& player, float x, float y, float z) {
    const FigurePlacement placement = PlaceFigure(gGame, player, x, y, z);
    if (placement.models.empty()) return;
    if (placement.scaled) glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    const bool small = FigureDrawnSmall(placement);
    for (const PlacedModel& placed : placement.models) DrawPlaced(placed, small);
    if (placement.scaled) glDisable(GL_NORMALIZE);
}
