// The figure pass: projection and camera, the two scene lights, a body with
// its parts at the attach points. Drawing changes nothing; the idle step does.
#include "render/figure.h"
#include "game/game_data.h"
#include <GL/gl.h>
#include <GL/glu.h>
#include <allegro.h>

namespace {

constexpr double kFieldOfView = 48.0;
constexpr double kNearPlane = 1.0;
constexpr double kFarPlane = 4000.0;

void DrawModel(const ModelResource& model, const Vector3& at, float angleX = 0.0f,
               float angleY = 0.0f) {
    model.DrawAt(at.x, at.y, at.z, angleX, angleY, 0.0f);
}

Vector3 Lifted(Vector3 point, float lift) {
    point.y += lift;
    return point;
}

Vector3 Plus(const Vector3& a, const Vector3& b) { return Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }

// The entry a part index names, or null for none and for an index that does
// not fit the catalogue (other players' indices after a reload).
template <class Record>
const Record* PartAt(const std::vector<Record>& records, int index) {
    if (index < 0 || index >= static_cast<int>(records.size())) return nullptr;
    return &records[static_cast<size_t>(index)];
}

void DrawPaired(const std::vector<PairedPartInfo>& records, int index, const CharacterInfo& body,
                AttachPoint left, AttachPoint right, const Vector3& angles, float lift) {
    const PairedPartInfo* part = PartAt(records, index);
    if (!part) return;
    DrawModel(part->leftModel, Lifted(body.attach[left], lift), angles.x, angles.y);
    DrawModel(part->rightModel, Lifted(body.attach[right], lift), angles.x, angles.y);
}

void DrawSingle(const std::vector<PartInfo>& records, int index, const CharacterInfo& body,
                AttachPoint at) {
    if (const PartInfo* part = PartAt(records, index)) DrawModel(part->model, body.attach[at]);
}

void DrawHat(int index, const CharacterInfo& body) {
    const HatInfo* hat = PartAt(gGame.hats, index);
    if (!hat) return;
    if (hat->backfaces) glDisable(GL_CULL_FACE);
    DrawModel(hat->model, Plus(body.attach[Hat], hat->offset));
    if (hat->backfaces) glEnable(GL_CULL_FACE);
}

void DrawParts(const PlayerInfo& player, const CharacterInfo& body) {
    const Vector3 still;
    DrawPaired(gGame.eyes, player.Part(CategoryEyes), body, LeftEye, RightEye, player.eyeLook,
               0.0f);
    DrawPaired(gGame.ears, player.Part(CategoryEars), body, LeftEar, RightEar, still, 0.0f);
    DrawSingle(gGame.noses, player.Part(CategoryNose), body, Nose);
    DrawSingle(gGame.mouths, player.Part(CategoryMouth), body, Mouth);
    DrawPaired(gGame.eyebrows, player.Part(CategoryEyebrows), body, LeftEyebrow, RightEyebrow,
               still, player.eyebrowRaise);
    DrawSingle(gGame.moustaches, player.Part(CategoryMoustache), body, Moustache);
    DrawPaired(gGame.feet, player.Part(CategoryFeet), body, LeftFoot, RightFoot, still, 0.0f);
    DrawHat(player.Part(CategoryHat), body);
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

void DrawFigure(const PlayerInfo& player, float x, float y, float z) {
    // A body index that no longer fits the catalogue draws nothing.
    const CharacterInfo* body = gGame.CharacterOf(player);
    if (!body) return;

    glPushMatrix();
    const bool scaled = body->scale != 1.0f;
    if (scaled) {
        glScalef(body->scale, body->scale, body->scale);
        glEnable(GL_NORMALIZE);
    }
    if (gGame.mode != ModeSingle) {
        // Figures of every size stand on one floor and line up in depth.
        y += body->model.halfSize.y;
        z += body->model.halfSize.z;
    }
    glTranslatef(x, y, z);
    glEnable(GL_DEPTH_TEST);
    if (body->model.loaded) glCallList(body->model.CurrentList());
    DrawParts(player, *body);
    if (scaled) glDisable(GL_NORMALIZE);
    glPopMatrix();
}
