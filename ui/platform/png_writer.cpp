/*
 * Bridges frame buffers and PNG files through libpng. savePng converts RGB565 rows to padded
 * blue-green-red rows, writePng points a row table into that buffer and hands it to encode, and
 * readPng uses libpng's simplified read API. libpng errors go to onError, which stores the message
 * in the WriteContext and jumps back to encode's setjmp. writePng therefore sees a failure only as
 * encode returning false, with ctx.message filled.
 */
#include "ui/platform/png_writer.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vantrel {
namespace {

struct WriteContext {
  std::FILE* file = nullptr;
  char message[256] = {};
};

void recordMessage(WriteContext* ctx, png_const_charp message) {
  if (!ctx) return;
  std::snprintf(ctx->message, sizeof ctx->message, "%s", message ? message : "PNG error");
}

// libpng's error routine must not return; it jumps back into encode().
void onError(png_structp png, png_const_charp message) {
  recordMessage(static_cast<WriteContext*>(png_get_error_ptr(png)), message);
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void onWrite(png_structp png, png_bytep data, size_t length) {
  auto* ctx = static_cast<WriteContext*>(png_get_io_ptr(png));
  // A short write becomes a libpng error, which goes through onError and jumps out of encode.
  if (std::fwrite(data, 1, length, ctx->file) != length) png_error(png, "Write Error");
}

void onFlush(png_structp png) {
  auto* ctx = static_cast<WriteContext*>(png_get_io_ptr(png));
  std::fflush(ctx->file);
}

// The libpng calls proper. This is the only function holding the jump point,
// and it keeps no object with a destructor, so an error that jumps back here
// skips nothing that needs cleaning up; the caller owns rows, file and structs.
bool encode(png_structp png, png_infop info, WriteContext* ctx, int width, int height,
            png_bytepp rows) {
  // setjmp returns 0 when first called; after png_longjmp it returns nonzero, and encode reports
  // failure.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, ctx, onWrite, onFlush);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The rows are stored blue first; this makes libpng swap them to the red-green-blue order of the
  // file.
  png_set_bgr(png);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

// Rounds 3 bytes per pixel up to a multiple of 4: width 5 gives 15, padded to 16; width 4 gives
// exactly 12.
size_t pngRowStride(int width) { return (size_t(width) * 3 + 3) & ~size_t(3); }

std::vector<uint8_t> frameBufferToBgr(const FrameBuffer& fb, int top, int bottom) {
  top = std::max(top, 0);
  bottom = std::min(bottom, fb.height());
  if (bottom <= top) return {};
  const size_t stride = pngRowStride(fb.width());
  std::vector<uint8_t> out(stride * size_t(bottom - top), 0);
  for (int y = top; y < bottom; ++y) {
    const Pixel565* src = fb.row(y);
    uint8_t* dst = out.data() + size_t(y - top) * stride;
    for (int x = 0; x < fb.width(); ++x) {
      // RGB565 keeps red in bits 11-15, green in 5-10 and blue in 0-4. Each shift moves a field to
      // the top of its byte, so pure red 0xF800 gives blue 0, green 0, red 248.
      const unsigned p = src[x];
      dst[3 * x] = uint8_t((p << 3) & 0xF8);
      dst[3 * x + 1] = uint8_t((p >> 3) & 0xFC);
      dst[3 * x + 2] = uint8_t((p >> 8) & 0xF8);
    }
  }
  return out;
}

bool writePng(const std::string& path, const uint8_t* bgr, int width, int height, bool bottomUp,
              std::string* error) {
  if (!bgr || width < 1 || height < 1 || width > int(PNG_USER_WIDTH_MAX) ||
      height > int(PNG_USER_HEIGHT_MAX)) {
    setError(error, "Bad image size");
    return false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) {
    setError(error, "Cannot open " + path + ": " + std::strerror(errno));
    return false;
  }
  WriteContext ctx;
  ctx.file = file.get();
  // The interface version must be the installed library's own: libpng 1.6
  // refuses to create a write structure for an older version string.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, onError, onWarning);
  if (!png) {
    setError(error, "Cannot create the PNG writer");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    setError(error, "Cannot create the PNG writer");
    return false;
  }
  const size_t stride = pngRowStride(width);
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    // With bottomUp the PNG's first row points at the last source row: for height 3, PNG rows 0,
    // 1, 2 read source rows 2, 1, 0.
    const int source = bottomUp ? height - 1 - y : y;
    rows[size_t(y)] = const_cast<png_bytep>(bgr + size_t(source) * stride);
  }
  bool ok = encode(png, info, &ctx, width, height, rows.data());
  png_destroy_write_struct(&png, &info);
  // Closing here, rather than through the unique_ptr, lets a failed flush of buffered bytes turn a
  // successful encode into an error.
  if (std::fclose(file.release()) != 0 && ok) {
    ok = false;
    std::snprintf(ctx.message, sizeof ctx.message, "Write Error");
  }
  if (!ok) setError(error, ctx.message);
  return ok;
}

bool savePng(const std::string& path, const FrameBuffer& fb, const std::optional<Rect>& crop,
             std::string* error) {
  int top = 0;
  int bottom = fb.height();
  if (crop) {
    // Only the crop's rows are used, clamped to the buffer; a crop lying wholly outside leaves
    // bottom <= top.
    top = std::max(crop->top, 0);
    bottom = std::min(crop->bottom, fb.height());
  }
  if (fb.width() < 1 || bottom <= top) {
    setError(error, "Nothing to save");
    return false;
  }
  const std::vector<uint8_t> bgr = frameBufferToBgr(fb, top, bottom);
  return writePng(path, bgr.data(), fb.width(), bottom - top, false, error);
}

bool readPng(const std::string& path, PngImage& image, std::string* error) {
  png_image img;
  // The simplified API needs a zeroed png_image with its version set before the first call.
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) {
    setError(error, img.message);
    return false;
  }
  // Requests 3 bytes per pixel, red first, so PNG_IMAGE_SIZE below allocates width * height * 3
  // bytes.
  img.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
    setError(error, img.message);
    png_image_free(&img);
    return false;
  }
  image.width = int(img.width);
  image.height = int(img.height);
  image.rgb = std::move(pixels);
  return true;
}

}  // namespace vantrel
