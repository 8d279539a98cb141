// The shared model textures: the loaded files, each with its GL texture and
// its number of users, keyed by the path as the file system spells it.
#include "models/texture_cache.h"
#include "gui/cpu_mipmaps.h"
#include "platform/file_path.h"
#include "platform/image_bitmap.h"
#include <allegro.h>
#include <alleggl.h>
#include <cctype>
#include <filesystem>
#include <unordered_map>
#include <vector>

namespace {

struct SharedTexture {
    std::string key;
    GLuint texture = 0;
    int users = 0;
};

// The shared textures, each found by its key and by its name at once
// however many files thousands of models name.
struct TextureCache {
    std::vector<SharedTexture> entries;
    std::unordered_map<std::string, size_t> byKey;
    std::unordered_map<GLuint, size_t> byTexture;
};

// Never destroyed: models freed while the program ends still release into it.
TextureCache& Cache() {
    static auto* cache = new TextureCache();
    return *cache;
}

// MS3D texture coordinates put (0, 0) at the image's top-left pixel. AllegroGL
// flips bitmaps by default (its (0, 0) is then the bottom-left), so the flip is
// switched off for this one texture and the caller's setting restored.
GLuint MakeTopDownTexture(BITMAP* bmp) {
    const CpuMipmaps cpuMipmaps(bmp);
    int flipped = allegro_gl_flip_texture(FALSE);
    GLuint texture = cpuMipmaps.Finish(allegro_gl_make_texture(bmp));
    allegro_gl_flip_texture(flipped ? TRUE : FALSE);
    return texture;
}

SharedTexture* Find(GLuint texture) {
    const auto found = Cache().byTexture.find(texture);
    return found == Cache().byTexture.end() ? nullptr : &Cache().entries[found->second];
}

void Add(const std::string& key, GLuint texture) {
    TextureCache& cache = Cache();
    cache.byKey[key] = cache.entries.size();
    cache.byTexture[texture] = cache.entries.size();
    cache.entries.push_back({key, texture, 1});
}

// Takes the entry out, the last one moving into its place.
void Remove(SharedTexture& entry) {
    TextureCache& cache = Cache();
    const size_t index = static_cast<size_t>(&entry - cache.entries.data());
    cache.byKey.erase(entry.key);
    cache.byTexture.erase(entry.texture);
    if (index + 1 < cache.entries.size()) {
        entry = std::move(cache.entries.back());
        cache.byKey[entry.key] = index;
        cache.byTexture[entry.texture] = index;
    }
    cache.entries.pop_back();
}

}  // namespace

bool TextureNameStaysInFolder(const std::string& name, std::string& reason) {
    const bool drive = name.size() >= 2 && isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
    if (drive || (!name.empty() && (name[0] == '/' || name[0] == '\\'))) {
        reason = "the texture name " + name + " is an absolute path";
        return false;
    }
    int depth = 0;
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) {
                reason = "the texture name " + name + " leads outside the model's folder";
                return false;
            }
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

GLuint AcquireModelTexture(const std::string& path) {
    if (path.empty()) return 0;
    const std::string resolved = ResolvePath(path);
    // "dir/./a.tga" and "dir/a.tga" are one file.
    const std::string key = std::filesystem::path(resolved).lexically_normal().string();
    const auto shared = Cache().byKey.find(key);
    if (shared != Cache().byKey.end()) {
        SharedTexture& entry = Cache().entries[shared->second];
        ++entry.users;
        return entry.texture;
    }
    std::string reason;  // a texture that does not load leaves its material plain, silently
    BITMAP* bmp = LoadImageBitmap(resolved, reason);
    if (!bmp) return 0;
    const GLuint texture = MakeTopDownTexture(bmp);
    destroy_bitmap(bmp);
    if (texture == 0) return 0;
    Add(key, texture);
    return texture;
}

GLuint ShareModelTexture(GLuint texture) {
    SharedTexture* entry = Find(texture);
    if (!entry) return 0;
    ++entry->users;
    return texture;
}

void ReleaseModelTexture(GLuint texture) {
    SharedTexture* entry = Find(texture);
    if (!entry || --entry->users > 0) return;
    glDeleteTextures(1, &entry->texture);
    Remove(*entry);
}

int ModelTextureUsers(GLuint texture) {
    const SharedTexture* entry = Find(texture);
    return entry ? entry->users : 0;
}
