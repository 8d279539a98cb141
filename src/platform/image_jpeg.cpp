// JPEG through libjpeg-turbo fed from memory: baseline and progressive,
// grey and colour, to RGB. Its errors jump back here instead of ending the
// program, and data it calls corrupt or cut short refuses the picture; the
// sides are checked before it allocates, and its memory is bounded.
#include "platform/image_decoders.h"
#include "platform/image_reader.h"
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
#include <vector>

namespace {

// Enough for a progressive 8192 x 8192 picture of three full-size components.
constexpr long kMostDecoderMemory = 640L << 20;

bool IsFrameMarker(uint32_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

struct ErrorJump {
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void Fail(j_common_ptr info) {
    ErrorJump* error = reinterpret_cast<ErrorJump*>(info->err);
    (*info->err->format_message)(info, error->message);
    longjmp(error->jump, 1);
}

// Warnings (level -1) say the data is corrupt or ends early; only those that
// do not touch the picture are let through.
void Warn(j_common_ptr info, int level) {
    if (level >= 0) return;
    const int code = info->err->msg_code;
    if (code == JWRN_EXTRANEOUS_DATA || code == JWRN_ADOBE_XFORM || code == JWRN_JFIF_MAJOR) return;
    Fail(info);
}

void Quiet(j_common_ptr) {}

// The libjpeg part: nothing with a destructor lives between setjmp and the
// jumps, which only come from libjpeg's own C frames.
bool Run(jpeg_decompress_struct& info, ErrorJump& error, const uint8_t* data, size_t size, const ImageHeader& header,
         DecodedPicture& out, std::string& reason) {
    std::vector<uint8_t>* volatile row = nullptr;
    if (setjmp(error.jump)) {
        delete row;
        jpeg_destroy_decompress(&info);
        out = DecodedPicture();
        return Refuse(reason, std::string("libjpeg cannot decode it: ") + error.message);
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMostDecoderMemory;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    const ImageHeader claimed = SizedHeader(ImageKind::Jpeg, true, info.image_width, info.image_height);
    // Each block of the picture costs a bit of entropy-coded data at least
    // (arithmetic coding, which can pack tighter, aside).
    const uint64_t mcuWidth = 8u * static_cast<uint64_t>(info.max_h_samp_factor);
    const uint64_t mcuHeight = 8u * static_cast<uint64_t>(info.max_v_samp_factor);
    const uint64_t mcus = (info.image_width + mcuWidth - 1) / mcuWidth * ((info.image_height + mcuHeight - 1) / mcuHeight);
    // The frame libjpeg reads must be the one the header check read.
    const bool same = claimed.width == header.width && claimed.height == header.height;
    const bool fits = claimed.sane && same && (info.arith_code || static_cast<uint64_t>(size) * 8 >= mcus);
    if (fits) {
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        row = new std::vector<uint8_t>(static_cast<size_t>(info.output_width) * 3);
        StartImage(out, claimed.width, claimed.height, false);
        for (int y = 0; y < claimed.height; ++y) {
            JSAMPROW rows[1] = {row->data()};
            if (jpeg_read_scanlines(&info, rows, 1) != 1) Fail(reinterpret_cast<j_common_ptr>(&info));
            for (int x = 0; x < claimed.width; ++x) {
                const uint8_t* p = row->data() + static_cast<size_t>(x) * 3;
                SetPixel(out.image, x, y, {p[0], p[1], p[2], 255});
            }
        }
    }
    // Every row is in: what follows the last scan (its end marker, say) is not needed.
    delete row;
    jpeg_destroy_decompress(&info);
    if (!claimed.sane) return RefuseHeader(reason, claimed, "a JPEG");
    if (!same) return Refuse(reason, "its frame headers disagree about its sides");
    if (!fits) return RefuseShort(reason, claimed.width, claimed.height);
    return true;
}

}  // namespace

ImageHeader ReadJpegHeader(const uint8_t* data, size_t size) {
    ByteReader r(data, size);
    if (r.u8() != 0xFF || r.u8() != 0xD8) return SizedHeader(ImageKind::Jpeg, false, 0, 0);
    while (r.ok()) {
        if (r.u8() != 0xFF) break;
        uint32_t marker = r.u8();
        while (marker == 0xFF && r.ok()) marker = r.u8();  // fill bytes
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) break;  // image data before any frame header
        const uint32_t length = ReadBe16(r);
        if (length < 2) break;
        if (IsFrameMarker(marker)) {
            r.u8();  // sample precision
            const int64_t height = ReadBe16(r), width = ReadBe16(r);
            return SizedHeader(ImageKind::Jpeg, r.ok() && length >= 8, width, height);
        }
        r.take(length - 2);
    }
    return SizedHeader(ImageKind::Jpeg, false, 0, 0);
}

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedPicture& out, std::string& reason) {
    const ImageHeader header = ReadJpegHeader(data, size);
    if (!header.sane) return RefuseHeader(reason, header, "a JPEG");
    jpeg_decompress_struct info;
    ErrorJump error;
    memset(&info, 0, sizeof info);
    memset(&error, 0, sizeof error);
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = Fail;
    error.manager.emit_message = Warn;
    error.manager.output_message = Quiet;
    return Run(info, error, data, size, header, out, reason);
}
