/*
 * Encodes and decodes PNG images in memory with libpng. EncodePng and DecodePng check their input
 * and own the containers; Write and Read make the libpng calls, and the callbacks move bytes
 * between libpng and the vectors named in a Context. An error inside libpng reaches OnError, which
 * stores its text in the Context and jumps back to the setjmp in Write or Read; that frees the
 * libpng structs and returns false.
 */
#include "Png.h"

#include <cstring>

#include <png.h>

namespace qm {

namespace {

// The state of one call, given to libpng as both its error pointer and its I/O pointer. Encoding
// sets out, decoding sets in.
struct Context {
    std::vector<uint8_t>* out = nullptr;
    const std::vector<uint8_t>* in = nullptr;
    size_t readAt = 0;
    char message[256] = "";
};

// libpng leaves by longjmp: nothing with a destructor may live between setjmp and here.
[[noreturn]] void OnError(png_structp png, png_const_charp message) {
    auto* ctx = static_cast<Context*>(png_get_error_ptr(png));
    // The array starts zeroed and at most 255 characters are copied, so the text always ends in a
    // NUL.
    std::strncpy(ctx->message, message ? message : "libpng error", sizeof ctx->message - 1);
    png_longjmp(png, 1);
}

// Without this, libpng would print its warnings to stderr.
void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* ctx = static_cast<Context*>(png_get_io_ptr(png));
    ctx->out->insert(ctx->out->end(), data, data + length);
}

// A vector needs no flushing, but libpng's default would take the I/O pointer for a FILE.
void OnFlush(png_structp) {}

void OnRead(png_structp png, png_bytep data, png_size_t length) {
    auto* ctx = static_cast<Context*>(png_get_io_ptr(png));
    // With 96 of 100 bytes read, a request for 8 stops here rather than running past the vector.
    if (ctx->readAt + length > ctx->in->size()) png_error(png, "truncated PNG");
    std::memcpy(data, ctx->in->data() + ctx->readAt, length);
    ctx->readAt += length;
}

bool Write(Context& ctx, const RgbImage& image, std::vector<png_bytep>& rows, bool alpha) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // A later libpng error arrives here as a second return from setjmp. Neither png nor info
    // changes between the two returns, so both can still be used to clean up.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &ctx, OnWrite, OnFlush);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, image.width, image.height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// With alpha, the bytes come out R, G, B, A, and the image's pixels hold four a pixel.
bool Read(Context& ctx, RgbImage& out, bool alpha = false) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, OnError, OnWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    png_set_read_fn(png, &ctx, OnRead);
    png_read_info(png, info);
    // These steps bring every input to 8-bit RGB or RGBA: palettes, low bit depths and
    // transparency chunks are expanded, 16-bit samples cut to 8, alpha added as 255 where absent
    // or else stripped, and gray widened to three channels.
    png_set_expand(png);
    png_set_strip_16(png);
    if (alpha) png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    else png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    const size_t channels = alpha ? 4 : 3;
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    // Rows are written straight into out.pixels, so the row size must match: 10 pixels of RGB are
    // 30 bytes. After a failure from here on, out may hold a size and some of the rows.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(out.width) * channels) png_error(png, "unexpected pixel layout");
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * channels);
    for (int y = 0; y < out.height; ++y)
        png_read_row(png, out.pixels.data() + static_cast<size_t>(y) * out.width * channels, nullptr);
    // Reads through to the end chunk, so a file cut off after its pixels still fails.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool EncodePng(const RgbImage& image, std::vector<uint8_t>& out, std::string& error, bool alpha) {
    const size_t channels = alpha ? 4 : 3;
    // The row pointers below rely on this exact size: 2 by 2 pixels take 12 bytes, or 16 with
    // alpha.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * channels) {
        error = alpha ? "not a 32-bit RGBA image of its stated size" : "not a 24-bit RGB image of its stated size";
        return false;
    }
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(image.pixels.data() + static_cast<size_t>(y) * image.width * channels);
    out.clear();
    out.reserve(image.pixels.size() / 2);
    Context ctx;
    ctx.out = &out;
    if (!Write(ctx, image, rows, alpha)) {
        error = std::string("PNG encoding failed: ") + ctx.message;
        // The caller never gets part of a PNG.
        out.clear();
        return false;
    }
    return true;
}

bool DecodePng(const std::vector<uint8_t>& bytes, RgbImage& out, std::string& error, bool alpha) {
    Context ctx;
    ctx.in = &bytes;
    // The length is tested first because the signature check reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        error = "not a PNG file";
        return false;
    }
    if (!Read(ctx, out, alpha)) {
        error = std::string("PNG decoding failed: ") + ctx.message;
        return false;
    }
    return true;
}

}  // namespace qm
