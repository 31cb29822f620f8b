// SavePNG: a headless frame written as an 8-bit RGBA PNG.
#include <png.h>

#include <cstdio>
#include <memory>

#include "standin/headless.h"

namespace standin::headless {

bool SavePNG(const Frame& frame, const std::filesystem::path& path) {
  // Each row written reads width * 4 bytes, so a frame 10 pixels wide needs a stride of at least
  // 40, and the buffer must hold height full strides.
  if (frame.width <= 0 || frame.height <= 0 || frame.stride < frame.width * 4 ||
      frame.bgra.size() < static_cast<size_t>(frame.stride) * frame.height) {
    return false;
  }
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng reports errors by jumping back here, so a failure in any later png call ends in this
  // branch.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows are stored blue first; this has libpng swap them to RGBA while writing.
  png_set_bgr(png);
  for (int y = 0; y < frame.height; ++y) {
    png_write_row(png, frame.bgra.data() + static_cast<size_t>(y) * frame.stride);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered data, so a full disk may show only here. Releasing first prevents a
  // second close.
  return std::fclose(file.release()) == 0;
}

}  // namespace standin::headless
