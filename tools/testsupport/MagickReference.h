// Test helpers that use ImageMagick as the independent reference: it writes
// sample files in every variant a codec reads, and reads back what our
// encoders write, compared as 8-bit red, green, blue, alpha. Always the real
// program (/usr/bin/convert), never whatever "convert" comes first on the PATH.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "codec/MemoryPictureFile.h"
#include "codec/Picture.h"
#include "tools/testsupport/CommandOutput.h"

namespace magick {

inline const char* kConvert = "/usr/bin/convert";
inline const char* kIdentify = "/usr/bin/identify";

// The whole standard output of a shell command; its exit status in status.
inline std::string Capture(const std::string& command, int* status = nullptr) {
  testsupport::CommandOutput run = testsupport::RunCommand(command);
  if (status) *status = run.status;
  return run.out;
}

// Runs convert with the given argument text; true when it succeeded.
inline bool Convert(const std::string& arguments) {
  std::string command = std::string(kConvert) + " " + arguments + " 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

inline std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += (c == '\'') ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs convert with the arguments, each quoted; stdout is returned, the exit status in status.
inline std::string Run(const std::vector<std::string>& args, int* status = nullptr) {
  std::string command = kConvert;
  for (const std::string& a : args) command += " " + Quote(a);
  return Capture(command + " 2>/dev/null", status);
}

// An image as ImageMagick sees it: 8-bit red, green, blue, alpha.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// Reads the first frame of a file through ImageMagick; false when it cannot.
inline bool Read(const std::string& path, Image& image) {
  std::string size = Capture(std::string(kIdentify) + " -format '%w %h' '" + path + "[0]' 2>/dev/null");
  if (std::sscanf(size.c_str(), "%d %d", &image.width, &image.height) != 2) return false;
  std::string bytes = Capture(std::string(kConvert) + " '" + path + "[0]' -depth 8 rgba:- 2>/dev/null");
  image.rgba.assign(bytes.begin(), bytes.end());
  return image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4;
}

// Writes red-green-blue-alpha bytes as a PAM file (ImageMagick reads it).
inline bool WritePam(const std::string& path, const Image& image, bool with_alpha) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::fprintf(file, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL 255\nTUPLTYPE %s\nENDHDR\n", image.width,
               image.height, with_alpha ? 4 : 3, with_alpha ? "RGB_ALPHA" : "RGB");
  for (size_t i = 0; i < image.rgba.size(); i += 4) std::fwrite(&image.rgba[i], 1, with_alpha ? 4 : 3, file);
  return std::fclose(file) == 0;
}

// A deterministic picture with smooth areas, hard edges and noise; with
// alpha, the left columns are transparent and a band is half transparent.
inline Image Pattern(int width, int height, bool with_alpha) {
  Image image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  uint32_t seed = 12345;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      seed = seed * 1103515245u + 12345u;
      uint8_t* p = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
      p[1] = static_cast<uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
      p[2] = static_cast<uint8_t>(((x / 4 + y / 4) & 1) ? 200 : (seed >> 24));
      p[3] = !with_alpha ? 255 : (x < width / 4 ? 0 : (y < height / 3 ? 128 : 255));
    }
  return image;
}

// How far a decoded picture is from ImageMagick's view of the same file.
struct Difference {
  bool same_size = false;
  double mean = 0;    // mean absolute colour difference over visible pixels
  int max = 0;        // largest colour difference over visible pixels
  int alpha_max = 0;  // largest alpha difference
};

// Compares colours where either side is visible (colours under full
// transparency are arbitrary) and alpha everywhere.
inline Difference Compare(const Picture& picture, const Image& image) {
  Difference d;
  d.same_size = picture.Width() == image.width && picture.Height() == image.height;
  if (!d.same_size || !picture.HasPixels()) return d;
  uint64_t sum = 0, count = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      uint8_t ours[4];
      picture.PixelRgba(x, y, ours);
      const uint8_t* theirs = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      d.alpha_max = std::max(d.alpha_max, std::abs(ours[3] - theirs[3]));
      if (ours[3] == 0 && theirs[3] == 0) continue;
      for (int k = 0; k < 3; ++k) {
        int e = std::abs(ours[k] - theirs[k]);
        sum += e;
        ++count;
        d.max = std::max(d.max, e);
      }
    }
  d.mean = count ? static_cast<double>(sum) / count : 0;
  return d;
}

// Peak signal-to-noise ratio of a picture's colours against an image of the
// same size, in dB (higher is closer; 0 when the sizes differ).
inline double Psnr(const Picture& picture, const Image& image) {
  if (picture.Width() != image.width || picture.Height() != image.height) return 0;
  double squares = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      uint8_t ours[4];
      picture.PixelRgba(x, y, ours);
      const uint8_t* theirs = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      for (int k = 0; k < 3; ++k) squares += (ours[k] - theirs[k]) * (ours[k] - theirs[k]);
    }
  double mean = squares / (3.0 * image.width * image.height);
  return mean == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mean);
}

// Builds a Picture (24 bits, alpha when asked) from red-green-blue-alpha bytes.
inline Picture ToPicture(const Image& image, bool with_alpha) {
  Picture picture;
  picture.Create(image.width, image.height, 24);
  if (with_alpha) picture.CreateAlpha();
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      uint8_t* q = picture.Row(y) + x * 3;
      q[0] = p[2], q[1] = p[1], q[2] = p[0];
      if (with_alpha) picture.AlphaRow(y)[x] = p[3];
    }
  return picture;
}

// RGBA bytes of a picture, with its size, for comparisons that print the
// first differing bytes.
struct Rgba {
  int width = 0;
  int height = 0;
  std::string bytes;
  bool operator==(const Rgba&) const = default;
};

inline void PrintTo(const Rgba& rgba, std::ostream* os) {
  *os << rgba.width << "x" << rgba.height << " (" << rgba.bytes.size() << " bytes):";
  for (size_t i = 0; i < rgba.bytes.size() && i < 48; ++i) {
    static const char* kHex = "0123456789abcdef";
    uint8_t b = static_cast<uint8_t>(rgba.bytes[i]);
    *os << (i % 4 ? "" : " ") << kHex[b >> 4] << kHex[b & 15];
  }
}

// How ImageMagick sees a file, as 8-bit RGBA. NOTE: ImageMagick keeps a
// bottom-up TGA's rows in file order and only labels the orientation, so the
// picture is turned upright first.
inline Rgba Read(const std::filesystem::path& path) {
  Rgba result;
  std::string size = Run({path.string() + "[0]", "-format", "%w %h", "info:"});
  if (std::sscanf(size.c_str(), "%d %d", &result.width, &result.height) != 2) return {};
  result.bytes = Run({path.string() + "[0]", "-auto-orient", "-depth", "8", "rgba:-"});
  return result;
}

// The RGBA bytes of one of our pictures.
inline Rgba Of(const Picture& picture) {
  Rgba result{picture.Width(), picture.Height(), {}};
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      uint8_t rgba[4];
      picture.PixelRgba(x, y, rgba);
      result.bytes.append(reinterpret_cast<char*>(rgba), 4);
    }
  }
  return result;
}

// Writes the picture's pixels as a PAM file (RGB_ALPHA), which ImageMagick reads
// without help from any of our codecs.
inline void WritePam(const Picture& picture, const std::filesystem::path& path) {
  Rgba rgba = Of(picture);
  std::string data = "P7\nWIDTH " + std::to_string(rgba.width) + "\nHEIGHT " + std::to_string(rgba.height) +
                     "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" + rgba.bytes;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
}

// Decodes bytes with one codec class.
template <class Codec>
bool DecodeBytes(const std::string& bytes, Codec& codec) {
  MemoryPictureFile file(bytes.data(), bytes.size());
  return codec.Decode(file);
}

}  // namespace magick
