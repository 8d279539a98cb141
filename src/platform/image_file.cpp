// Picture files read whole, within the size limit, and handed to the decoder
// of their kind; the header check, by each kind's own header reader (the one
// its decoder uses).
#include "platform/image_file.h"
#include "platform/file_path.h"
#include "platform/image_decoders.h"
#include <sys/stat.h>
#include <cstdio>

namespace {

// The file's bytes, when it is a regular file of at most kMaxImageFileBytes.
bool ReadLimited(const std::string& path, std::string& bytes, std::string& reason) {
    FILE* f = OpenFile(path, "rb");
    if (!f) return Refuse(reason, "the file cannot be opened");
    struct stat st;
    // Kind and size are taken from the open handle, not the path, so they describe the very file
    // that is read below.
    bool ok = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
    if (!ok) {
        Refuse(reason, "not a file");
    } else if (static_cast<uint64_t>(st.st_size) > kMaxImageFileBytes) {
        ok = Refuse(reason, "the file is larger than the " + std::to_string(kMaxImageFileBytes) +
                                " bytes a picture may have");
    } else {
        // It may still grow while it is read: never past the limit.
        bytes.resize(static_cast<size_t>(st.st_size) + 1);
        // The spare byte keeps the buffer non-empty for an empty file and exposes growth past the
        // limit: a file of exactly 285212672 bytes, the limit, passes, but if one more has been
        // added, n comes to 285212673 and the read is refused. Growth by a byte below the limit is
        // accepted, and a file that shrank gives just the bytes read.
        const size_t n = fread(&bytes[0], 1, bytes.size(), f);
        ok = !ferror(f) && n <= kMaxImageFileBytes;
        // Cuts off the unread tail, so the decoder sees only bytes that came from the file.
        bytes.resize(ok ? n : 0);
        if (!ok) Refuse(reason, "the file cannot be read");
    }
    // Each branch above sets ok instead of returning, so the handle is closed on success and
    // failure alike.
    fclose(f);
    return ok;
}

}  // namespace

ImageHeader ReadImageHeader(ImageKind kind, const uint8_t* data, size_t size) {
    // A null pointer counts as empty input whatever size says, so the readers get no length they
    // could follow into it.
    if (!data) size = 0;
    switch (kind) {
        case ImageKind::Tga: return ReadTgaHeader(data, size);
        case ImageKind::Bmp: return ReadBmpHeader(data, size);
        case ImageKind::Pcx: return ReadPcxHeader(data, size);
        case ImageKind::Lbm: return ReadLbmHeader(data, size);
        case ImageKind::Png: return ReadPngHeader(data, size);
        case ImageKind::Jpeg: return ReadJpegHeader(data, size);
        case ImageKind::Unknown: break;
    }
    // Unknown yields the default header: sane is false and both sides are 0.
    return ImageHeader();
}

bool DecodeImage(ImageKind kind, const uint8_t* data, size_t size, DecodedPicture& out, std::string& reason) {
    // Cleared before anything can fail, so the early return for Unknown leaves no earlier picture
    // in out.
    out = DecodedPicture();
    if (!data) size = 0;
    bool decoded = false;
    switch (kind) {
        case ImageKind::Tga: decoded = DecodeTga(data, size, out, reason); break;
        case ImageKind::Bmp: decoded = DecodeBmp(data, size, out, reason); break;
        case ImageKind::Pcx: decoded = DecodePcx(data, size, out, reason); break;
        case ImageKind::Lbm: decoded = DecodeLbm(data, size, out, reason); break;
        case ImageKind::Png: decoded = DecodePng(data, size, out, reason); break;
        case ImageKind::Jpeg: decoded = DecodeJpeg(data, size, out, reason); break;
        case ImageKind::Unknown: return Refuse(reason, "not a kind of picture the program reads");
    }
    // A decoder may fail after it has begun filling out; a half-made picture is dropped here.
    if (!decoded) out = DecodedPicture();
    return decoded;
}

bool LoadImageFile(const std::string& path, DecodedPicture& out, std::string& reason) {
    out = DecodedPicture();
    const ImageKind kind = ImageKindOfName(path);
    // Decided by name alone, before the file is opened.
    if (kind == ImageKind::Unknown) return Refuse(reason, "not a kind of picture the program reads");
    std::string bytes;
    if (!ReadLimited(path, bytes, reason)) return false;
    return DecodeImage(kind, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, reason);
}
