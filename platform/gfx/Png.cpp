/*
 * Turns a bitmap into an RGB PNG through libpng, to a file or to memory. Both entry points fill a
 * Sink and call Encode, which converts all rows first and then lets libpng push its output through
 * WriteData and Flush. Write errors are noted in the Sink and checked at the end, while libpng's
 * own errors jump back into Encode.
 */
#include "platform/gfx/Png.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace platform::gfx {

namespace {

// Rows top-down as R, G, B.
std::vector<BYTE> RgbRow(const Bitmap& b, int y) {
  std::vector<BYTE> out(std::size_t(b.Width()) * 3);
  const BYTE* row = b.Row(y);
  const int bpp = b.BytesPerPixel();
  for (int x = 0; x < b.Width(); ++x) {
    BYTE* o = out.data() + std::size_t(x) * 3;
    // One byte per pixel is an index into the colour table; otherwise the pixel is stored blue,
    // green, red and gets reversed.
    if (bpp == 1) {
      const COLORREF c = b.Table()->Colour(row[x]);
      o[0] = GetRValue(c);
      o[1] = GetGValue(c);
      o[2] = GetBValue(c);
    } else {
      const BYTE* p = row + std::size_t(x) * std::size_t(bpp);
      o[0] = p[2];
      o[1] = p[1];
      o[2] = p[0];
    }
  }
  return out;
}

// One of file and memory is set; WriteData looks at memory first.
struct Sink {
  std::FILE* file = nullptr;
  std::vector<BYTE>* memory = nullptr;
  bool failed = false;
};

void WriteData(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  if (sink->memory) {
    sink->memory->insert(sink->memory->end(), data, data + length);
  } else if (std::fwrite(data, 1, length, sink->file) != length) {
    sink->failed = true;
  }
}

void Flush(png_structp png) {
  auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
  if (sink->file && std::fflush(sink->file) != 0) sink->failed = true;
}

bool Encode(const Bitmap& b, Sink& sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Rows are built before setjmp's scope so no C++ object is skipped by a longjmp.
  std::vector<std::vector<BYTE>> rows;
  rows.reserve(std::size_t(b.Height()));
  for (int y = 0; y < b.Height(); ++y) rows.push_back(RgbRow(b, y));
  std::vector<png_bytep> pointers;
  // These point into the row buffers, so rows must not change until the image is written.
  for (auto& r : rows) pointers.push_back(r.data());
  // libpng errors land here, for instance when png_set_IHDR rejects a zero width or height.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, WriteData, Flush);
  png_set_IHDR(png, info, png_uint_32(b.Width()), png_uint_32(b.Height()), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return !sink.failed;
}

}  // namespace

bool WritePng(const Bitmap& bitmap, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  Sink sink;
  sink.file = f;
  bool ok = Encode(bitmap, sink);
  // Closing flushes what is still buffered, so a full disk may show up first here.
  if (std::fclose(f) != 0) ok = false;
  if (!ok) std::remove(path.c_str());
  return ok;
}

std::vector<BYTE> EncodePng(const Bitmap& bitmap) {
  std::vector<BYTE> out;
  Sink sink;
  sink.memory = &out;
  if (!Encode(bitmap, sink)) out.clear();
  return out;
}

}  // namespace platform::gfx
