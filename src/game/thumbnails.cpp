// The thumbnail cache: a short list searched by key on load and by texture
// name on release.
#include "game/thumbnails.h"
#include "platform/file_path.h"
#include <allegro.h>
#include <filesystem>

namespace {

constexpr int kDefaultThumbSize = 32;

// The toolkit's white "(no texture)" picture, as a texture of the cache's own
// (the icon registry's is shared and never freed here).
TextureClass WhiteThumbnail() {
    TextureClass thumbnail;
    BITMAP* bmp = create_bitmap(kDefaultThumbSize, kDefaultThumbSize);
    if (!bmp) return thumbnail;  // the picker then reports the entry it cannot show
    clear_to_color(bmp, makecol(255, 255, 255));
    thumbnail.CreateFromBitmap(bmp, false);
    destroy_bitmap(bmp);
    return thumbnail;
}

ThumbnailCache::Entry* Find(ThumbnailCache& cache, const std::string& key) {
    for (ThumbnailCache::Entry& entry : cache.entries)
        if (entry.key == key) return &entry;
    return nullptr;
}

TextureClass Share(ThumbnailCache::Entry& entry) {
    ++entry.users;
    return entry.texture;
}

TextureClass Add(ThumbnailCache& cache, const std::string& key, const TextureClass& texture) {
    cache.entries.push_back({key, texture, 1});
    return texture;
}

TextureClass White(ThumbnailCache& cache) {
    ThumbnailCache::Entry* white = Find(cache, "");
    return white ? Share(*white) : Add(cache, "", WhiteThumbnail());
}

}  // namespace

TextureClass AcquireThumbnail(ThumbnailCache& cache, const std::string& path) {
    if (path.empty()) return White(cache);
    // "dir/./a.tga" and "dir/a.tga" are one file.
    const std::string key = std::filesystem::path(ResolvePath(path)).lexically_normal().string();
    if (ThumbnailCache::Entry* shared = Find(cache, key)) return Share(*shared);
    TextureClass loaded;
    if (!loaded.Load(path.c_str(), false, false)) return White(cache);
    return Add(cache, key, loaded);
}

void ReleaseThumbnail(ThumbnailCache& cache, TextureClass& thumbnail) {
    for (size_t i = 0; i < cache.entries.size(); ++i) {
        ThumbnailCache::Entry& entry = cache.entries[i];
        if (!thumbnail.loaded || entry.texture.texture != thumbnail.texture) continue;
        if (--entry.users == 0) {
            entry.texture.Release();
            cache.entries.erase(cache.entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
        thumbnail = TextureClass();
        return;
    }
    thumbnail.Release();
}
