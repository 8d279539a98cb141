// The reference way to compile a model's lists: per-corner skinning and
// immediate-mode calls, kept here as the yardstick for the program's lists.
#include "support/reference_lists.h"

// Walks the groups and skins each triangle corner on the CPU from the model's current pose, so a
// caller sets the pose before emitting. The compile step wraps this walk in display lists, one
// pose at a time, and the swap lets a model draw from them.
void EmitReferenceGeometry(const ModelResource& r) {
    const msModel& model = *r.model;
    glEnable(GL_DEPTH_TEST);
    for (const msGroup& group : model.groups) {
        // Comes before glBegin because OpenGL rejects most state changes, texture binds included,
        // between glBegin and glEnd.
        r.ApplyMaterial(group.materialIndex);
        glBegin(GL_TRIANGLES);
        for (uint16_t ti : group.triangleIndices) {
            const msTriangle& tri = model.triangles[ti];
            for (int k = 0; k < 3; ++k) {
                const msVertex& v = model.vertices[tri.vertexIndices[k]];
                float normal[3], position[3];
                model.SkinNormal(v, tri.vertexNormals[k], normal);
                model.SkinPosition(v, position);
                glTexCoord2f(tri.s[k], tri.t[k]);
                glNormal3fv(normal);
                glVertex3fv(position);
            }
        }
        glEnd();
    }
    r.ApplyMaterial(-1);
}

GLuint CompileReferenceLists(ModelResource& r) {
    const int count = r.ListCount();
    if (count <= 0) return 0;
    const GLuint base = glGenLists(count);
    if (base == 0) return 0;
    if (!r.animated) {
        glNewList(base, GL_COMPILE);
        r.model->PoseAtFrame(-1.0f);
        EmitReferenceGeometry(r);
        glEndList();
        return base;
    }
    // Frame f owns names base + 2f and base + 2f + 1: a count of 6 gives frames 0 to 2.
    for (int f = 0; 2 * f < count; ++f) {
        glNewList(base + 2 * f, GL_COMPILE);
        r.model->PoseAtFrame(static_cast<float>(f));
        EmitReferenceGeometry(r);
        glEndList();
        glNewList(base + 2 * f + 1, GL_COMPILE);
        // Recorded as a call, not a copy, so the even list must still exist when this one runs.
        glCallList(base + 2 * f);
        glEndList();
    }
    r.model->PoseAtFrame(0.0f);
    return base;
}

// The caller keeps the returned base to restore it later; neither block is deleted here.
GLuint SwapListBase(ModelResource& r, GLuint base) {
    const GLuint old = r.listBase;
    r.listBase = base;
    return old;
}
