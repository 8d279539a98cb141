// The thumbnail cache: its entries found by key on load and by texture name
// on release.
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
    const auto found = cache.byKey.find(key);
    return found == cache.byKey.end() ? nullptr : &cache.entries[found->second];
}

TextureClass Share(ThumbnailCache::Entry& entry) {
    ++entry.users;
    return entry.texture;
}

TextureClass Add(ThumbnailCache& cache, const std::string& key, const TextureClass& texture) {
    cache.byKey[key] = cache.entries.size();
    if (texture.loaded) cache.byTexture[texture.texture] = cache.entries.size();
    cache.entries.push_back({key, texture, 1});
    return texture;
}

// Takes the entry out, the last one moving into its place.
void Remove(ThumbnailCache& cache, size_t index) {
    ThumbnailCache::Entry& entry = cache.entries[index];
    cache.byKey.erase(entry.key);
    cache.byTexture.erase(entry.texture.texture);
    if (index + 1 < cache.entries.size()) {
        entry = std::move(cache.entries.back());
        cache.byKey[entry.key] = index;
        if (entry.texture.loaded) cache.byTexture[entry.texture.texture] = index;
    }
    cache.entries.pop_back();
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
    const auto found = thumbnail.loaded ? cache.byTexture.find(thumbnail.texture) : cache.byTexture.end();
    if (found == cache.byTexture.end()) {
        thumbnail.Release();
        return;
    }
    const size_t index = found->second;
    ThumbnailCache::Entry& entry = cache.entries[index];
    if (--entry.users == 0) {
        TextureClass last = entry.texture;
        Remove(cache, index);  // while its texture still has its name
        last.Release();
    }
    thumbnail = TextureClass();
}
