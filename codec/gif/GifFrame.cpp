/*
 * Turns the decoded images of a GIF's first frame into one Picture. ComposeGifFrame sizes the
 * screen, falling back to the images' extent when a side is zero, then checks the pixel limits and
 * creates the picture. A single image is copied as indices into an 8-bit palette picture. Several
 * images are drawn in file order onto an RGBA canvas, with each image's disposal applied before
 * the next. The canvas then becomes 24-bit pixels, plus alpha when some pixel stays uncovered.
 * Both paths decode through DecodeIndices, which checks sizes before allocating and undoes
 * interlacing.
 */
#include "codec/gif/GifFrame.h"

#include <algorithm>
#include <cstring>

#include "codec/gif/GifLzw.h"

namespace {

// The picture row of each image row: interlaced images store rows in four
// passes (every 8th from 0, every 8th from 4, every 4th from 2, every 2nd from 1).
std::vector<int> ImageRowOrder(int height, bool interlaced) {
  std::vector<int> order;
  order.reserve(height);
  if (!interlaced) {
    for (int y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  // Height 10 gives 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9, so each row appears exactly once.
  static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass]) order.push_back(y);
  return order;
}

// Used when there is neither a local nor a global table: index i shows as grey level i.
std::vector<RgbQuad> GreyRamp() {
  std::vector<RgbQuad> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = RgbQuad{uint8_t(i), uint8_t(i), uint8_t(i), 0};
  return palette;
}

// The colours an image's indices stand for.
const std::vector<RgbQuad>& PaletteOf(const GifImage& image, const GifScreen& screen,
                                      const std::vector<RgbQuad>& fallback) {
  if (!image.local_palette.empty()) return image.local_palette;
  return screen.global_palette.empty() ? fallback : screen.global_palette;
}

// An image's part of the screen, clipped to it (empty when it lies outside).
struct Clip {
  int left, top, right, bottom;
  bool Empty() const { return left >= right || top >= bottom; }
};

Clip ClipToScreen(const GifImage& image, int width, int height) {
  // An image starting past the screen edge collapses to zero size, which Empty reports. Otherwise
  // left and top stay the image's own, and right and bottom are cut at the edge.
  return Clip{std::min(image.left, width), std::min(image.top, height),
              std::min(image.left + image.width, width), std::min(image.top + image.height, height)};
}

// Decodes an image's indices, its rows in screen order (row 0 at the image's top).
bool DecodeIndices(const GifImage& image, int64_t max_pixels, std::vector<uint8_t>& indices,
                   const char*& error) {
  int64_t area = static_cast<int64_t>(image.width) * image.height;
  // Both limits are checked before the buffer is allocated. The area is computed in 64 bits, so
  // two 16-bit sides cannot overflow.
  if (area > max_pixels || static_cast<size_t>(area) > Picture::kMaxPixelBytes)
    return (error = "GIF: image too large"), false;
  // The zeroed buffer leaves pixels a short data stream never reaches at index 0. Only a decode
  // yielding no pixel at all is refused.
  std::vector<uint8_t> stored(static_cast<size_t>(area), 0);
  GifLzwDecoder decoder(image.min_code_size, image.data.data(), image.data.size());
  if (decoder.Decode(stored.data(), stored.size()) == 0) return (error = "GIF: bad image data"), false;
  if (!image.interlaced) {
    indices.swap(stored);
    return true;
  }
  indices.assign(stored.size(), 0);
  std::vector<int> order = ImageRowOrder(image.height, true);
  // Stored row i belongs at picture row order[i].
  for (int i = 0; i < image.height; ++i)
    std::memcpy(&indices[static_cast<size_t>(order[i]) * image.width],
                &stored[static_cast<size_t>(i) * image.width], image.width);
  return true;
}

// One image alone: the palette picture of today's single-image files.
bool ComposeSingle(const GifScreen& screen, const GifImage& image, int64_t max_pixels, Picture& picture,
                   const char*& error) {
  std::vector<uint8_t> indices;
  if (!DecodeIndices(image, max_pixels, indices, error)) return false;
  std::vector<RgbQuad> grey = GreyRamp();
  picture.Palette() = PaletteOf(image, screen, grey);
  // The whole picture first takes the transparent index, or else the background index, so the
  // screen outside the image shows it.
  std::memset(picture.Bits(), image.transparent >= 0 ? image.transparent : screen.background,
              picture.BitsSize());
  Clip clip = ClipToScreen(image, picture.Width(), picture.Height());
  // Each row copies from the start of the image row because a non-empty clip begins at the image's
  // own left and top. For example, a 14×9 image on a 10×6 screen copies the first 10 indices of
  // its first 6 rows.
  for (int y = clip.top; y < clip.bottom; ++y)
    std::memcpy(picture.Row(y) + clip.left, indices.data() + static_cast<size_t>(y - image.top) * image.width,
                clip.right - clip.left);
  picture.SetTransparentIndex(image.transparent);
  return true;
}

// The screen as red, green, blue, alpha while images are drawn onto it.
struct Canvas {
  int width, height;
  std::vector<uint8_t> rgba;
  // Each pixel is four bytes, red first, stored row by row with no padding.
  uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

void Fill(Canvas& canvas, const Clip& clip, const uint8_t colour[4]) {
  for (int y = clip.top; y < clip.bottom; ++y)
    for (int x = clip.left; x < clip.right; ++x) std::memcpy(canvas.At(x, y), colour, 4);
}

void Draw(Canvas& canvas, const GifImage& image, const Clip& clip, const std::vector<uint8_t>& indices,
          const std::vector<RgbQuad>& palette) {
  for (int y = clip.top; y < clip.bottom; ++y) {
    const uint8_t* row = indices.data() + static_cast<size_t>(y - image.top) * image.width;
    for (int x = clip.left; x < clip.right; ++x) {
      uint8_t index = row[x - image.left];
      // Transparent pixels keep whatever the background or earlier images put there.
      if (index == image.transparent) continue;
      // Every palette PaletteOf can return has 256 entries, so any byte index is in range.
      const RgbQuad& c = palette[index];
      uint8_t* p = canvas.At(x, y);
      p[0] = c.red, p[1] = c.green, p[2] = c.blue, p[3] = 255;
    }
  }
}

// Several images: drawn in order on a true-colour canvas.
bool ComposeMany(const GifScreen& screen, const std::vector<GifImage>& images, int64_t max_pixels,
                 Picture& picture, const char*& error) {
  // If any image has a transparent index, the uncovered canvas is transparent black. Otherwise it
  // is the opaque global colour at the background index, or opaque black when there is no global
  // table.
  bool any_transparent =
      std::any_of(images.begin(), images.end(), [](const GifImage& i) { return i.transparent >= 0; });
  uint8_t background[4] = {0, 0, 0, 0};
  if (!any_transparent) {
    const RgbQuad& c = screen.global_palette.empty() ? RgbQuad{} : screen.global_palette[screen.background];
    background[0] = c.red, background[1] = c.green, background[2] = c.blue, background[3] = 255;
  }
  Canvas canvas{picture.Width(), picture.Height(), {}};
  canvas.rgba.resize(static_cast<size_t>(canvas.width) * canvas.height * 4);
  Fill(canvas, Clip{0, 0, canvas.width, canvas.height}, background);
  std::vector<RgbQuad> grey = GreyRamp();
  std::vector<uint8_t> indices, saved;
  for (size_t i = 0; i < images.size(); ++i) {
    const GifImage& image = images[i];
    Clip clip = ClipToScreen(image, canvas.width, canvas.height);
    // Images lying wholly off the screen are neither decoded nor disposed of.
    if (clip.Empty()) continue;
    if (!DecodeIndices(image, max_pixels, indices, error)) return false;
    bool last = i + 1 == images.size();
    // The canvas is copied only when it must be restored afterwards. The last image never needs a
    // copy because its disposal is not run.
    if (!last && image.disposal == kGifRestorePrevious) saved = canvas.rgba;
    Draw(canvas, image, clip, indices, PaletteOf(image, screen, grey));
    // The frame is what shows once the last image is drawn, so disposal stops here.
    if (last) break;
    // Clearing covers only the clipped rectangle and uses the same background the canvas started
    // with.
    if (image.disposal == kGifRestoreBackground) Fill(canvas, clip, background);
    // The swap brings back the copy taken before drawing. The drawn canvas moves into saved and is
    // overwritten by the next copy.
    if (image.disposal == kGifRestorePrevious) canvas.rgba.swap(saved);
  }
  bool see_through = false;
  for (int y = 0; y < canvas.height; ++y) {
    uint8_t* row = picture.Row(y);
    for (int x = 0; x < canvas.width; ++x) {
      const uint8_t* p = canvas.At(x, y);
      // Picture rows hold blue, green, red, so the canvas byte order is reversed.
      row[x * 3] = p[2], row[x * 3 + 1] = p[1], row[x * 3 + 2] = p[0];
      // Canvas alpha is only ever 0 or 255. A single uncovered pixel is enough to give the picture
      // alpha.
      see_through = see_through || p[3] == 0;
    }
  }
  if (see_through) {
    picture.CreateAlpha();
    for (int y = 0; y < canvas.height; ++y)
      for (int x = 0; x < canvas.width; ++x) picture.AlphaRow(y)[x] = canvas.At(x, y)[3];
  }
  return true;
}

}  // namespace

bool ComposeGifFrame(const GifScreen& screen, const std::vector<GifImage>& images, int64_t max_pixels,
                     Picture& picture, const char*& error) {
  // NOTE: a screen of no size is common in files written by careless tools;
  // such files show their images, so the canvas then reaches the images' far edges.
  int width = screen.width, height = screen.height;
  // Images 7×5 at 0,0 and 6×6 at 3,2 on a 0×0 screen give 9×8. Both sides grow to the images' far
  // edges, even when only one side was zero.
  if (width == 0 || height == 0) {
    for (const GifImage& image : images) {
      width = std::max(width, image.left + image.width);
      height = std::max(height, image.top + image.height);
    }
  }
  size_t stride = 0, total = 0;
  // The screen is refused before Create if it exceeds max_pixels or if its 8-bit layout does not
  // fit Picture's limits. The layout check is what stops a 65535×65535 screen even with no pixel
  // cap.
  if (static_cast<int64_t>(width) * height > max_pixels ||
      !Picture::ComputeLayout(width, height, 8, stride, total)) {
    error = "GIF: image too large";
    return false;
  }
  // One image keeps the file's indices in 8 bits. Several images need true colour because each may
  // bring its own palette.
  bool single = images.size() == 1;
  if (!picture.Create(width, height, single ? 8 : 24)) {
    error = "GIF: image too large";
    return false;
  }
  return single ? ComposeSingle(screen, images[0], max_pixels, picture, error)
                : ComposeMany(screen, images, max_pixels, picture, error);
}
