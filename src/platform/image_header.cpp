// The kind of an image file by its name.
#include "platform/image_header.h"
#include <cctype>

namespace {

struct ExtensionRow {
    const char* extension;
    ImageKind kind;
};

const ExtensionRow kExtensions[] = {
    {"tga", ImageKind::Tga}, {"bmp", ImageKind::Bmp}, {"pcx", ImageKind::Pcx},
    {"lbm", ImageKind::Lbm}, {"png", ImageKind::Png}, {"jpg", ImageKind::Jpeg},
    {"jpeg", ImageKind::Jpeg},
};

}  // namespace

ImageKind ImageKindOfName(const std::string& fileName) {
    // Separators are searched along with the dot, so a dot in a folder name doesn't count:
    // "a.b/pic" stops at the slash and is Unknown, while "a.b/pic.PNG" gives "png".
    const size_t dot = fileName.find_last_of("./\\");
    if (dot == std::string::npos || fileName[dot] != '.') return ImageKind::Unknown;
    std::string extension = fileName.substr(dot + 1);
    // tolower is undefined for negative values, which a plain char above 127 can have.
    for (char& c : extension) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    for (const ExtensionRow& row : kExtensions)
        if (extension == row.extension) return row.kind;
    return ImageKind::Unknown;
}
