/*
 * Keeps a picture as tightly packed 8-bit RGB or RGBA pixels and moves it to and from PNG.
 * LoadImage checks the signature, reads the header, sizes the buffers, and then feeds the rows
 * through a box filter that shrinks pictures above the cap. The methods that change pixels raise
 * version_, by which hasTransparency knows that its stored answer is out of date. The asset loader
 * at the end turns failures into exceptions.
 */
#include "platform/render/Texture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/core/World.h"

namespace kc {

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Texture::Texture(int width, int height, Format format, Color fill)
    : width_(std::max(0, width)), height_(std::max(0, height)), format_(format) {
  // The cast makes the whole product size_t, so large sides do not overflow int. A negative side
  // has become 0 above and gives an empty picture.
  pixels_.resize(static_cast<size_t>(width_) * height_ * channels());
  Fill(fill);
}

std::shared_ptr<Texture> Texture::Solid(Color c, int size) {
  return std::make_shared<Texture>(size, size, Format::RGBA8, c);
}

std::shared_ptr<Texture> Texture::Placeholder() {
  auto t = std::make_shared<Texture>(8, 8, Format::RGBA8, Color::Magenta());
  // Squares of 4 by 4 pixels, black where the two square indices add up to an odd number: (5, 1)
  // gives 1 + 0 and is black, (5, 5) gives 2 and stays magenta.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (((x / 4) + (y / 4)) % 2) t->SetPixel(x, y, Color::Black());
  t->filter = Filter::Point;
  t->MarkPlaceholder();
  return t;
}

Color Texture::GetPixel(int x, int y) const {
  // Reading outside the picture gives Clear, and SetPixel ignores such positions, so callers need
  // not clip. An RGB8 picture reads as fully opaque.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * channels()];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, format_ == Format::RGBA8 ? p[3] / 255.0f : 1.0f};
}

void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * channels()];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  if (format_ == Format::RGBA8) p[3] = ToByte(c.a);
  ++version_;
}

void Texture::Fill(const Color& c) {
  const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  const int ch = channels();
  // Copies only ch bytes, so the alpha byte in px is left out for RGB8. Stepping by ch relies on
  // pixels_ holding whole pixels, which the constructor and Reset ensure.
  for (size_t i = 0; i < pixels_.size(); i += ch) std::memcpy(&pixels_[i], px, ch);
  ++version_;
}

// Takes over an already decoded buffer. Width and height must not be negative, as they are used
// unchanged in the size. A buffer of another length is cut, or padded with zeros, to fit the new
// size.
void Texture::Reset(int width, int height, Format format, std::vector<uint8_t> pixels) {
  width_ = width;
  height_ = height;
  format_ = format;
  pixels_ = std::move(pixels);
  pixels_.resize(static_cast<size_t>(width_) * height_ * channels());
  ++version_;
}

namespace {

// The PNG being read from memory, and why reading stopped.
struct PngSource {
  std::span<const uint8_t> bytes;
  size_t at = 0;
  char message[200] = "";
};

void PngRead(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  // at never passes the end, so the subtraction cannot wrap, whereas at + n might. png_error does
  // not return, so the copy below runs only when enough bytes are left.
  if (n > src->bytes.size() - src->at) png_error(png, "the file ends early");
  std::memcpy(out, src->bytes.data() + src->at, n);
  src->at += n;
}

// libpng requires that an error handler never returns. The text is copied first, cut to fit the
// array, and the jump then lands in the setjmp of ReadHeader or ReadRows, whichever is running.
void PngError(png_structp png, png_const_charp message) {
  auto* src = static_cast<PngSource*>(png_get_error_ptr(png));
  std::snprintf(src->message, sizeof src->message, "%s", message);
  png_longjmp(png, 1);
}

// An empty handler, because libpng's default one prints warnings to stderr.
void PngWarning(png_structp, png_const_charp) {}

// Where the decoded rows go: each row of 8-bit RGB(A) pixels is summed into boxes of
// factor x factor pixels, so a picture above the cap is scaled down while it is read and
// never held at its full size.
struct RowSink {
  int width = 0, height = 0, channels = 0, factor = 1;
  int outWidth = 0, outHeight = 0;
  std::vector<uint32_t> sums;  // one output row
  std::vector<uint8_t> out;
  int rowsInBox = 0, outRow = 0;

  // Adds one input row to the sums of its boxes. A sum reaches at most factor * factor * 255,
  // which fits in 32 bits for factors up to 4104.
  void Add(const uint8_t* row) {
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) sums[static_cast<size_t>(x / factor) * channels + c] += row[x * channels + c];
    if (++rowsInBox == factor) Flush();
  }
  // Writes the summed boxes as one output row (the last boxes may be smaller).
  void Flush() {
    // The last call in ReadRows finds nothing to do when the height is a multiple of factor;
    // without this test it would write a row past the end of out.
    if (rowsInBox == 0) return;
    for (int ox = 0; ox < outWidth; ++ox) {
      // The box at the right edge may be narrower: width 10 with factor 4 gives three boxes of 4,
      // 4 and 2 columns. Dividing by the true count n keeps the edge from turning dark.
      const int cols = std::min(factor, width - ox * factor);
      const uint32_t n = static_cast<uint32_t>(cols * rowsInBox);
      for (int c = 0; c < channels; ++c) {
        uint32_t& sum = sums[static_cast<size_t>(ox) * channels + c];
        // Adding n / 2 rounds to the nearest value: a sum of 1000 over 16 pixels is 62.5 and gives
        // 63.
        out[(static_cast<size_t>(outRow) * outWidth + ox) * channels + c] = static_cast<uint8_t>((sum + n / 2) / n);
        sum = 0;
      }
    }
    rowsInBox = 0;
    ++outRow;
  }
};

// The row loop, apart from the C++ objects: libpng leaves it by longjmp on bad data, which
// must not cross anything with a destructor. Every buffer was sized before.
bool ReadRows(png_structp png, uint8_t* row, RowSink* sink, std::vector<uint8_t>* whole, int passes) {
  // The jump target has to be set again here, since the one from ReadHeader belongs to a call that
  // has returned and must not be jumped to.
  if (setjmp(png_jmpbuf(png))) return false;
  if (whole) {
    // Interlaced: every pass writes into the whole picture.
    const size_t stride = static_cast<size_t>(sink->width) * sink->channels;
    // libpng wants a call for every row in every pass, and each pass fills in only some pixels.
    // The rows must therefore keep their content between passes, and can be summed only after the
    // last one.
    for (int pass = 0; pass < passes; ++pass)
      for (int y = 0; y < sink->height; ++y) png_read_row(png, whole->data() + stride * y, nullptr);
    for (int y = 0; y < sink->height; ++y) sink->Add(whole->data() + stride * y);
  } else {
    for (int y = 0; y < sink->height; ++y) {
      png_read_row(png, row, nullptr);
      sink->Add(row);
    }
  }
  sink->Flush();
  return true;
}

// The header, with the transforms that make every file 8-bit RGB or RGBA. 16-bit channels
// are scaled to 8 bits as they are (65535 is 255): the values are the file's, with no
// gamma conversion, so a 16-bit picture is as bright as its 8-bit twin.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* w, png_uint_32* h, bool* alpha, int* passes) {
  if (setjmp(png_jmpbuf(png))) return false;
  // Must come before png_read_info, which then reports a larger picture as an error before any
  // buffer is sized from it.
  png_set_user_limits(png, kMaxPictureFileSide, kMaxPictureFileSide);
  png_read_info(png, info);
  int depth = 0, type = 0, interlace = 0;
  png_get_IHDR(png, info, w, h, &depth, &type, &interlace, nullptr, nullptr);
  *alpha = (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS);
  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
  if (depth == 16) png_set_scale_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  *passes = png_set_interlace_handling(png);
  // Must follow all the transforms above: from here png_get_rowbytes gives the size of the
  // converted rows, which LoadImage compares with its own.
  png_read_update_info(png, info);
  return true;
}

}  // namespace

// Reset is the last step, so after a failure the texture still has its old pixels, size and
// version. Both error and note may be null.
bool Texture::LoadImage(std::span<const uint8_t> png, std::string* error, std::string* note) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (png.empty()) return fail("empty file");
  // The length is tested first because png_sig_cmp reads 8 bytes.
  if (png.size() < 8 || png_sig_cmp(png.data(), 0, 8) != 0) return fail("not a PNG picture (no PNG signature)");
  PngSource src{png};
  // src serves as the error pointer here and as the read pointer below, so it must outlive p.
  png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, PngError, PngWarning);
  png_infop info = p ? png_create_info_struct(p) : nullptr;
  // Covers a failure of either create call; png_destroy_read_struct accepts a null p.
  if (!info) {
    png_destroy_read_struct(&p, nullptr, nullptr);
    return fail("out of memory");
  }
  png_set_read_fn(p, &src, PngRead);
  png_uint_32 w = 0, h = 0;
  bool alpha = false;
  int passes = 1;
  if (!ReadHeader(p, info, &w, &h, &alpha, &passes)) {
    png_destroy_read_struct(&p, &info, nullptr);
    return fail(std::string("not a PNG picture (") + src.message + ")");
  }
  const int channels = alpha ? 4 : 3;
  // png_read_row writes rowbytes bytes without knowing the size of the buffer, so the row buffers
  // below are large enough only if this equality holds.
  if (w == 0 || h == 0 || png_get_rowbytes(p, info) != static_cast<size_t>(w) * channels) {
    png_destroy_read_struct(&p, &info, nullptr);
    return fail("unsupported picture size " + std::to_string(w) + "x" + std::to_string(h));
  }
  RowSink sink;
  sink.width = static_cast<int>(w);
  sink.height = static_cast<int>(h);
  sink.channels = channels;
  const png_uint_32 side = std::max(w, h);
  // Rounds up, so that the longer side ends within the cap. If the cap were 2048, a side of 5000
  // would give factor 3 and an output of 1667, while a side of exactly 2048 would keep factor 1.
  sink.factor = static_cast<int>((side + kMaxPictureSide - 1) / kMaxPictureSide);
  sink.outWidth = (sink.width + sink.factor - 1) / sink.factor;
  sink.outHeight = (sink.height + sink.factor - 1) / sink.factor;
  // Interlaced rows need the whole picture in memory at once, which scaling while reading is there
  // to avoid, so an interlaced file above the cap is refused.
  if (passes > 1 && sink.factor > 1) {
    png_destroy_read_struct(&p, &info, nullptr);
    return fail("an interlaced picture of " + std::to_string(w) + "x" + std::to_string(h) + " is larger than " +
                std::to_string(kMaxPictureSide) + " pixels a side");
  }
  sink.sums.assign(static_cast<size_t>(sink.outWidth) * channels, 0);
  sink.out.resize(static_cast<size_t>(sink.outWidth) * sink.outHeight * channels);
  std::vector<uint8_t> row(static_cast<size_t>(w) * channels);
  std::vector<uint8_t> whole;
  if (passes > 1) whole.resize(static_cast<size_t>(w) * h * channels);
  const bool ok = ReadRows(p, row.data(), &sink, passes > 1 ? &whole : nullptr, passes);
  png_destroy_read_struct(&p, &info, nullptr);
  if (!ok) return fail(std::string("broken PNG data (") + src.message + ")");
  if (sink.factor > 1 && note)
    *note = "scaled down from " + std::to_string(w) + "x" + std::to_string(h) + " to " + std::to_string(sink.outWidth) +
            "x" + std::to_string(sink.outHeight) + " (pictures are at most " + std::to_string(kMaxPictureSide) +
            " pixels a side)";
  Reset(sink.outWidth, sink.outHeight, alpha ? Format::RGBA8 : Format::RGB8, std::move(sink.out));
  return true;
}

std::vector<uint8_t> Texture::EncodeToPNG() const {
  if (width_ <= 0 || height_ <= 0) return {};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_);
  image.height = static_cast<png_uint_32>(height_);
  image.format = format_ == Format::RGBA8 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With a null buffer this call only works out the size; the second one writes the data. The row
  // stride of 0 tells libpng that the rows are tightly packed.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels_.data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels_.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

bool Texture::SavePNG(const std::string& file, std::string* error) const {
  std::vector<uint8_t> bytes = EncodeToPNG();
  if (bytes.empty()) {
    if (error) *error = "could not encode the picture";
    return false;
  }
  // Opened only after the encoding has succeeded, because trunc empties an existing file at once.
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f) {
    if (error) *error = "cannot write " + file;
    return false;
  }
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) {
    if (error) *error = "write failed: " + file;
    return false;
  }
  return true;
}

bool Texture::hasTransparency() const {
  // Scans the pixels again only if version_ has moved since the last answer. One alpha byte below
  // 255 is enough, and an RGB8 picture is never transparent.
  if (transparencyVersion_ != version_) {
    transparent_ = false;
    if (format_ == Format::RGBA8)
      for (size_t i = 3; i < pixels_.size(); i += 4)
        if (pixels_[i] != 255) {
          transparent_ = true;
          break;
        }
    transparencyVersion_ = version_;
  }
  return transparent_;
}

std::string Texture::Describe() const {
  if (!path().empty()) return "@" + path();
  return "runtime " + std::to_string(width_) + "x" + std::to_string(height_);
}

// An empty file counts as a success with an empty out. If the file cannot be opened, out keeps its
// old content.
bool ReadFileBytes(const std::string& file, std::vector<uint8_t>& out) {
  std::ifstream f(file, std::ios::binary);
  if (!f) return false;
  out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return !f.bad();
}

// An unreadable file and bad picture data both throw with the asset's path in the message. Scaling
// down is no failure and only logs a warning.
std::shared_ptr<Asset> LoadTextureAsset(World& world, const std::string& path, const std::string& fullPath) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(fullPath, bytes)) throw std::runtime_error("texture " + path + ": cannot read the file");
  auto t = std::make_shared<Texture>(0, 0);
  std::string error, note;
  if (!t->LoadImage(bytes, &error, &note)) throw std::runtime_error("texture " + path + ": " + error);
  if (!note.empty()) world.log().Warning("texture " + path + ": " + note);
  return t;
}

std::shared_ptr<Asset> TexturePlaceholderAsset(World&) { return Texture::Placeholder(); }

}  // namespace kc
