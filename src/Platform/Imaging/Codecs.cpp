/*
 * Turns JPEG bytes (through TurboJPEG) and PNG bytes (through libpng's simplified API) into Images
 * of tightly packed 8-bit RGB, and encodes such Images back. Every decode reads the header first
 * and checks the dimensions against kMaxPixels before any pixel buffer is allocated. Every encode
 * checks that the buffer length fits the dimensions. Failures, including library errors, surface
 * as ImageError carrying the library's message. A JPEG decode may ask for a minimum size, and the
 * decoder then picks a library scaling factor so that it produces fewer pixels.
 */
#include "Platform/Imaging/Codecs.h"

#include <png.h>
#include <turbojpeg.h>

#include <memory>
#include <type_traits>

namespace navro::imaging {

namespace {

// Lets TjHandle release the TurboJPEG instance on every exit, including the throws below.
struct TjDestroy {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<std::remove_pointer_t<tjhandle>, TjDestroy>;

// Frees the output buffer that TurboJPEG allocated for a compression.
struct TjFree {
  void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

std::string TjMessage(tjhandle handle) {
  const char* text = tjGetErrorStr2(handle);
  return text ? text : "erro desconhecido";
}

// Refuses dimensions that are empty or over the pixel limit.
void CheckDimensions(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) throw ImageError("Imagem sem pixels.");
  // Both factors are 64-bit, so the product of two int dimensions cannot overflow before the
  // comparison.
  if (width * height > kMaxPixels)
    throw ImageError("Imagem grande demais: " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels (limite " + std::to_string(kMaxPixels) + ").");
}

void CheckImage(const Image& image) {
  CheckDimensions(image.width, image.height);
  // The buffer must hold exactly 3 bytes per pixel with no row padding, which is what the pitch of
  // 0 passed to the encoders assumes.
  if (image.rgb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
    throw ImageError("Imagem com tamanho de pixels incoerente.");
}

const unsigned char* Bytes(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

Size ReadJpegHeader(tjhandle handle, std::string_view bytes) {
  if (bytes.empty()) throw ImageError("Imagem JPEG vazia.");
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle, Bytes(bytes), bytes.size(), &width, &height, &subsampling, &colorspace) != 0)
    throw ImageError("Imagem JPEG inválida: " + TjMessage(handle));
  CheckDimensions(width, height);
  return {width, height};
}

TjHandle NewDecompressor() {
  TjHandle handle(tjInitDecompress());
  if (!handle) throw ImageError("Não foi possível iniciar o leitor JPEG: " + TjMessage(nullptr));
  return handle;
}

// The smallest scale not above 1 whose result still covers `atLeast`.
tjscalingfactor ChooseScale(Size full, Size atLeast) {
  tjscalingfactor chosen{1, 1};
  // A target with no positive dimension asks for no reduction, so the image is decoded at full
  // size.
  if (atLeast.width <= 0 && atLeast.height <= 0) return chosen;
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  for (int i = 0; factors && i < count; ++i) {
    const tjscalingfactor f = factors[i];
    // Skips enlarging factors; only 1/1 and smaller scales are considered.
    if (f.num > f.denom) continue;
    const int width = TJSCALED(full.width, f);
    const int height = TJSCALED(full.height, f);
    // Keeps the narrowest result that still covers the target. Example: with full 4000x3000 and
    // atLeast 800x600, 1/4 gives 1000x750 and qualifies, 1/8 gives 500x375 and is too small, so
    // 1/4 is chosen.
    if (width >= atLeast.width && height >= atLeast.height && width < TJSCALED(full.width, chosen)) chosen = f;
  }
  return chosen;
}

}  // namespace

Size JpegSize(std::string_view bytes) {
  TjHandle handle = NewDecompressor();
  return ReadJpegHeader(handle.get(), bytes);
}

Image DecodeJpeg(std::string_view bytes, Size atLeast) {
  TjHandle handle = NewDecompressor();
  const Size full = ReadJpegHeader(handle.get(), bytes);
  const tjscalingfactor scale = ChooseScale(full, atLeast);
  Image image;
  image.width = TJSCALED(full.width, scale);
  image.height = TJSCALED(full.height, scale);
  // The buffer is sized for the scaled dimensions, which are the ones tjDecompress2 derives from
  // the width and height passed to it. A warning-only result still returns the image.
  image.rgb.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
  // LIMITSCANS: a progressive file with thousands of scans (a CPU bomb) fails.
  if (tjDecompress2(handle.get(), Bytes(bytes), bytes.size(), image.rgb.data(), image.width, 0, image.height,
                    TJPF_RGB, TJFLAG_LIMITSCANS) != 0 &&
      tjGetErrorCode(handle.get()) != TJERR_WARNING)
    throw ImageError("Imagem JPEG inválida: " + TjMessage(handle.get()));
  return image;
}

Image DecodePng(std::string_view bytes) {
  if (bytes.empty()) throw ImageError("Imagem PNG vazia.");
  // The simplified API needs a zeroed struct with only the version set before reading begins.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  // libpng's simplified API keeps its setjmp/longjmp inside the library: no
  // C++ frame lies between them, so nothing of ours is skipped on an error.
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
    throw ImageError(std::string("Imagem PNG inválida: ") + png.message);
  struct Release {
    png_image* png;
    ~Release() { png_image_free(png); }  // harmless after finish_read
  } release{&png};

  // The header has been read but no pixels yet, so an oversized image is refused before its buffer
  // exists.
  CheckDimensions(png.width, png.height);
  // Asks libpng to convert any input, such as palette, grey or 16-bit, to 8-bit RGB. Any alpha is
  // composited over the white background passed below.
  png.format = PNG_FORMAT_RGB;
  Image image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  // Must come after the format is set, because PNG_IMAGE_SIZE computes from it.
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  const png_color white{255, 255, 255};
  if (!png_image_finish_read(&png, &white, image.rgb.data(), 0, nullptr))
    throw ImageError(std::string("Imagem PNG inválida: ") + png.message);
  return image;
}

std::string EncodeJpeg(const Image& image, int quality) {
  CheckImage(image);
  TjHandle handle(tjInitCompress());
  if (!handle) throw ImageError("Não foi possível iniciar o gravador JPEG: " + TjMessage(nullptr));
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Passes a null buffer and zero size, so TurboJPEG allocates the output itself, with 4:2:0
  // chroma subsampling at the caller's quality.
  const int rc = tjCompress2(handle.get(), image.rgb.data(), image.width, 0, image.height, TJPF_RGB, &buffer, &size,
                             TJSAMP_420, quality, 0);
  // The buffer is adopted before rc is checked, so it is freed on failure too.
  std::unique_ptr<unsigned char, TjFree> owned(buffer);
  if (rc != 0) throw ImageError("Não foi possível gravar a imagem JPEG: " + TjMessage(handle.get()));
  return std::string(reinterpret_cast<const char*>(buffer), size);
}

std::string EncodePng(const Image& image) {
  CheckImage(image);
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // The first call, with no buffer, only reports the size needed. The second call writes into a
  // buffer of that size.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgb.data(), 0, nullptr))
    throw ImageError(std::string("Não foi possível gravar a imagem PNG: ") + png.message);
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.rgb.data(), 0, nullptr))
    throw ImageError(std::string("Não foi possível gravar a imagem PNG: ") + png.message);
  // Trims the string to the byte count the second write reports.
  out.resize(size);
  return out;
}

}  // namespace navro::imaging
