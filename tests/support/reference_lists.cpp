// The reference way to compile a model's lists: per-corner skinning and
// immediate-mode calls, kept here as the yardstick for the program's lists.
#include "support/reference_lists.h"

namespace {

void ApplyReferenceMaterial(const msModel& model, int index) {
    if (index < 0 || index >= static_cast<int>(model.materials.size())) {
        static const GLfloat ambient[] = {0.2f, 0.2f, 0.2f, 1.0f};
        static const GLfloat diffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
        static const GLfloat black[] = {0.0f, 0.0f, 0.0f, 1.0f};
        glDepthMask(GL_TRUE);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glColor4f(1, 1, 1, 1);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, 0);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, black);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 0.0f);
        return;
    }
    const msMaterial& m = model.materials[index];
    glEnable(GL_TEXTURE_2D);
    if (m.transparency >= 1.0f && !(m.mode & 0x40)) {
        glDisable(GL_BLEND);
        glColor4f(1, 1, 1, 1);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(1, 1, 1, m.transparency);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
        if (model.transparencyMode == 0) {
            glDepthMask(GL_FALSE);
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GL_GREATER, 0.0f);
        } else if (model.transparencyMode == 2) {
            glDepthMask(GL_TRUE);
            glEnable(GL_ALPHA_TEST);
            glAlphaFunc(GL_GREATER, model.alphaRef);
        }
    }
    if (m.mode & 0x80) {
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    } else {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
    glBindTexture(GL_TEXTURE_2D, m.textureHandle);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m.ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m.diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m.specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, m.emissive);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.shininess);
}

}  // namespace

void EmitReferenceGeometry(const ModelResource& r) {
    const msModel& model = *r.model;
    glEnable(GL_DEPTH_TEST);
    for (const msGroup& group : model.groups) {
        ApplyReferenceMaterial(model, group.materialIndex);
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
    ApplyReferenceMaterial(model, -1);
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
    for (int f = 0; 2 * f < count; ++f) {
        glNewList(base + 2 * f, GL_COMPILE);
        r.model->PoseAtFrame(static_cast<float>(f));
        EmitReferenceGeometry(r);
        glEndList();
        glNewList(base + 2 * f + 1, GL_COMPILE);
        glCallList(base + 2 * f);
        glEndList();
    }
    r.model->PoseAtFrame(0.0f);
    return base;
}

GLuint SwapListBase(ModelResource& r, GLuint base) {
    const GLuint old = r.listBase;
    r.listBase = base;
    return old;
}
