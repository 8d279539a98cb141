// Thumbnails shared by the catalogue entries that name the same picture file,
// and one white picture for every entry without one: each texture is loaded
// once while entries use it, and freed with its last user.
#pragma once
#include "gui/zux_draw.h"
#include <string>
#include <unordered_map>
#include <vector>

struct ThumbnailCache {
    struct Entry {
        std::string key;  // the file as the file system spells it; "" for the white one
        TextureClass texture;
        int users = 0;
    };
    std::vector<Entry> entries;
    // Where each key's and each texture's entry is, so that a catalogue of
    // thousands of pictures finds each one at once.
    std::unordered_map<std::string, size_t> byKey;
    std::unordered_map<GLuint, size_t> byTexture;
};

// The picture at path (unmipmapped, as it is drawn at its own size), or the
// white one when path is empty or cannot be loaded; one user more.
TextureClass AcquireThumbnail(ThumbnailCache& cache, const std::string& path);
// One user fewer of the thumbnail's texture, which is then cleared; the last
// user frees it. A texture the cache did not give out is released as it is.
void ReleaseThumbnail(ThumbnailCache& cache, TextureClass& thumbnail);
