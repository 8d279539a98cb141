// The least a start can do: an AllegroGL window of 1024x768 cleared to grey
// and shown, then kept until the process is ended. The start-up benchmark
// times it next to the program.
#include <allegro.h>
#include <alleggl.h>
#include <GL/gl.h>
#include <csignal>

namespace {
volatile sig_atomic_t gQuit = 0;
void OnTerm(int) { gQuit = 1; }
}  // namespace

int main() {
    if (allegro_init() != 0 || install_allegro_gl() != 0) return 1;
    install_keyboard();
    install_timer();
    allegro_gl_set(AGL_COLOR_DEPTH, 32);
    allegro_gl_set(AGL_DOUBLEBUFFER, 1);
    allegro_gl_set(AGL_Z_DEPTH, 24);
    allegro_gl_set(AGL_WINDOWED, TRUE);
    allegro_gl_set(AGL_RENDERMETHOD, 1);
    allegro_gl_set(AGL_SUGGEST, AGL_COLOR_DEPTH | AGL_DOUBLEBUFFER | AGL_Z_DEPTH | AGL_RENDERMETHOD | AGL_WINDOWED);
    set_window_title("bare window");
    if (set_gfx_mode(GFX_OPENGL, 1024, 768, 0, 0) != 0) return 1;
    signal(SIGTERM, OnTerm);
    while (!gQuit) {
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        allegro_gl_flip();
        rest(20);
    }
    return 0;
}
END_OF_MAIN()
