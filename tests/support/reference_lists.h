// The model lists as they were first compiled: every triangle corner skinned on
// its own and issued with immediate-mode calls, each group after its material.
// Tests draw a model both ways to show the compiled lists draw the same
// picture; the benchmarks time the two against each other in one run.
#pragma once
#include "models/model_resource.h"
#include <GL/gl.h>

// Issues the model's current pose the reference way (no list is opened).
void EmitReferenceGeometry(const ModelResource& r);

// Compiles r's poses the reference way into a fresh block of r.ListCount()
// names laid out as r's own lists (one static, pose pairs animated) and
// returns its first name (0 when r has no lists). r's lists are left alone;
// the pose the model is left in is frame 0, as after BuildDisplayLists.
GLuint CompileReferenceLists(ModelResource& r);

// Swaps r's list block for another of the same layout, returning the old base,
// so a model can be drawn through either block by the code that draws it.
GLuint SwapListBase(ModelResource& r, GLuint base);
