// The framebuffer object behind OffscreenTarget, through the
// EXT_framebuffer_object entry points AllegroGL loads (Mesa offers them).
#include "gui/zux_offscreen.h"
#include "gui/zux_quads.h"
#include <allegro.h>
#include <alleggl.h>
#include <algorithm>

namespace {

// Redirects drawing into a framebuffer object and copies the result out as an RGBA image. Begin
// saves the GL state, makes the buffers and binds them; Read copies the pixels while the target is
// active; End frees the buffers and restores the state. The toolkit's quad batch is flushed at
// each of these steps, so that waiting quads land in the right picture.
bool HasFramebufferObjects() {
    return allegro_gl_is_extension_supported("GL_EXT_framebuffer_object") && glGenFramebuffersEXT &&
           glBindFramebufferEXT && glGenRenderbuffersEXT && glRenderbufferStorageEXT &&
           glFramebufferRenderbufferEXT && glCheckFramebufferStatusEXT && glDeleteFramebuffersEXT &&
           glDeleteRenderbuffersEXT && glBindRenderbufferEXT;
}

}  // namespace

// An active target makes GL calls here, so it has to go while the GL context still exists.
OffscreenTarget::~OffscreenTarget() { End(); }

bool OffscreenTarget::Begin(int width, int height, std::string& error) {
    End();
    if (!HasFramebufferObjects()) {
        error = "this display cannot draw off screen (no GL_EXT_framebuffer_object)";
        return false;
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE_EXT, &largest);
    // Refused before any state is pushed, so this return has nothing to undo.
    if (width <= 0 || height <= 0 || width > largest || height > largest) {
        error = "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                " is larger than this display can draw off screen";
        return false;
    }
    ZUX_FlushQuads();  // onto the screen, where they were drawn
    // The flush above has switched off the batch's own texture and blending, so they are not among
    // the attributes saved here. Matrices are not attributes and need their own pushes.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    GLuint names[2] = {0, 0};
    glGenFramebuffersEXT(1, names);
    framebuffer_ = names[0];
    glGenRenderbuffersEXT(2, names);
    colour_ = names[0];
    depth_ = names[1];
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, colour_);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGBA8, width, height);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depth_);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer_);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT, colour_);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depth_);
    width_ = width;
    height_ = height;
    // Set before the completeness check because End does nothing on an inactive target, and a
    // failure must still free the buffers and pop the state.
    active_ = true;
    if (glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) {
        End();
        error = "this display cannot draw a picture of that size off screen";
        return false;
    }
    glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    glViewport(0, 0, width, height);
    // A clip rectangle left over from the screen would cut the picture.
    glDisable(GL_SCISSOR_TEST);
    return true;
}

RgbaImage OffscreenTarget::Read() const {
    RgbaImage image;
    if (!active_) return image;
    image.width = width_;
    image.height = height_;
    std::vector<uint8_t> rows(static_cast<size_t>(width_) * height_ * 4);
    ZUX_FlushQuads();
    glFinish();
    // No padding between rows, to match the stride below; an alignment of 8 would stretch a
    // 3-pixel row from 12 to 16 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's first row is the bottom one.
    image.pixels.resize(rows.size());
    const size_t stride = static_cast<size_t>(width_) * 4;
    // Turns the picture over: with a height of 3, row 0 is taken from GL's row 2 and row 2 from
    // GL's row 0.
    for (int row = 0; row < height_; ++row)
        std::copy_n(rows.data() + stride * (height_ - 1 - row), stride, image.pixels.data() + stride * row);
    return image;
}

void OffscreenTarget::End() {
    if (!active_) return;
    ZUX_FlushQuads();  // into the picture, where they were drawn
    // The screen is bound again before glPopAttrib, because the draw and read buffer settings it
    // restores apply to the framebuffer bound at that moment.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    const GLuint buffers[2] = {colour_, depth_};
    glDeleteRenderbuffersEXT(2, buffers);
    glDeleteFramebuffersEXT(1, &framebuffer_);
    framebuffer_ = colour_ = depth_ = 0;
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    active_ = false;
}
