// Model textures shared by every material that names the same image file: a
// file is loaded once while anyone uses it, and its GL texture counts its users.
// Also the rule of which files a material may name at all.
#pragma once
#include <GL/gl.h>
#include <string>

// Whether a material's texture name stays inside its model's folder: an
// absolute path, or one whose ".." parts climb out of the folder, is refused
// with the reason. The program, gimbly3d-modelinfo and the export all follow
// it (through Ms3dTexturePath).
bool TextureNameStaysInFolder(const std::string& name, std::string& reason);

// The texture of the image file at path (the material's name joined to the
// model's folder, as Ms3dTexturePath gives it), loaded on first use; one user
// more. 0 when the file cannot be loaded. Release every non-zero result once.
GLuint AcquireModelTexture(const std::string& path);
// One user more of a texture the cache holds (it is returned); 0 for any
// other name, which gets no user.
GLuint ShareModelTexture(GLuint texture);
// One user fewer; the last one deletes the texture. Names the cache did not
// give out (0 among them) are left alone.
void ReleaseModelTexture(GLuint texture);
// The users of a texture the cache holds; 0 for any other name.
int ModelTextureUsers(GLuint texture);
