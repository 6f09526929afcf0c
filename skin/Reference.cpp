/*
 * Parses the canonical text of each reference kind into fields. Setup stores the document, kind
 * and hash, then calls the virtual SetText, where each kind reads the shared id and then its own
 * keys; absent keys leave the field defaults. Images decode in Realize, and MakeReference picks
 * the class by exact kind name.
 */
#include "skin/Reference.h"

#include <cstdlib>

#include "codec/Picture.h"
#include "skin/SkinLoader.h"
#include "skin/StyleText.h"

namespace VELL {
namespace {

// Sets `field` from `key` of `text` when the key has a value.
void ReadInteger(const std::string& text, std::string_view key, int32_t& field) {
  const std::string value = ReadStyleKey(text, key);
  // An absent or empty key leaves the field as it was, so the defaults survive.
  if (!value.empty()) field = ParseInteger(value);
}

}  // namespace

Reference::~Reference() = default;

void Reference::Setup(Document* document, std::string kind, std::string canonical, std::string written) {
  document_ = document;
  kind_ = std::move(kind);
  hash_ = HashText(canonical);
  written_ = std::move(written);
  // SetText is virtual and Setup runs after construction, so the kind's own override reads its
  // keys.
  SetText(canonical);
}

void Reference::SetText(const std::string& canonical) {
  text_ = canonical;
  id_ = ReadStyleKey(canonical, "id");
}

bool Reference::Realize() { return true; }

void ColorReference::SetText(const std::string& canonical) {
  Reference::SetText(canonical);
  ReadInteger(canonical, "fore", fore);
  ReadInteger(canonical, "back", back);
}

void BorderReference::SetText(const std::string& canonical) {
  Reference::SetText(canonical);
  ReadInteger(canonical, "style", line_style);
  ReadInteger(canonical, "width", width);
  const std::string general = ReadStyleKey(canonical, "border");
  if (!general.empty()) {
    // NOTE: a general colour draws every side, always one pixel wide.
    color = top = bottom = left = right = ParseInteger(general);
    width = 1;
  }
  // Per-side keys are read after the general colour, so each one overrides it for its own side.
  ReadInteger(canonical, "top", top);
  ReadInteger(canonical, "bottom", bottom);
  ReadInteger(canonical, "left", left);
  ReadInteger(canonical, "right", right);
}

void BoxReference::SetText(const std::string& canonical) {
  Reference::SetText(canonical);
  const std::string pad = ReadStyleKey(canonical, "pad");
  // Likewise, pad sets all four paddings and the per-side keys read after it win; pad 4 with
  // padleft 0 leaves left at 0 and the others at 4.
  if (!pad.empty()) pad_left = pad_top = pad_right = pad_bottom = ParseInteger(pad);
  ReadInteger(canonical, "padleft", pad_left);
  ReadInteger(canonical, "padtop", pad_top);
  ReadInteger(canonical, "padright", pad_right);
  ReadInteger(canonical, "padbottom", pad_bottom);
}

void FontReference::SetText(const std::string& canonical) {
  Reference::SetText(canonical);
  ReadInteger(canonical, "style", style);
  ReadInteger(canonical, "size", size);
}

std::string FontReference::Family() const { return ReadStyleKey(text_, "family").substr(0, 31); }

FontSpec FontReference::Describe(int pixels_per_inch) const {
  FontSpec spec;
  // Points to pixels, rounded to the nearest pixel.
  const int64_t scaled = static_cast<int64_t>(size) * pixels_per_inch;
  // At size 9 and 96 pixels per inch, 864 plus 36 is 900, and dividing by 72 gives 12; halves
  // round away from zero.
  const int64_t rounded = (scaled >= 0 ? scaled + 36 : scaled - 36) / 72;
  // The magnitude is negated, so the height is always zero or negative whatever the sign of size.
  spec.height = -static_cast<int32_t>(std::llabs(rounded));
  spec.weight = (style & 2) != 0 ? 700 : 400;
  spec.italic = (style & 4) != 0;
  spec.underline = (style & 8) != 0;
  spec.face = Family();
  return spec;
}

ImageReference::ImageReference() = default;
ImageReference::~ImageReference() = default;

// Read from the written text, not the lower-cased canonical one, so file names keep their case.
std::string ImageReference::Source() const { return ReadStyleKey(written_, "source"); }

bool ImageReference::Realize() {
  // The cached bitmap belongs to the old image, so it goes before decoding again; a failed decode
  // leaves image_ null and still returns true.
  paint_cache_.reset();
  image_ = LoadSkinImage(document_, Source());
  return true;
}

std::unique_ptr<Reference> MakeReference(const std::string& kind) {
  if (kind == "Image") return std::make_unique<ImageReference>();
  if (kind == "Font") return std::make_unique<FontReference>();
  if (kind == "Color") return std::make_unique<ColorReference>();
  if (kind == "Border") return std::make_unique<BorderReference>();
  if (kind == "Box") return std::make_unique<BoxReference>();
  return nullptr;
}

}  // namespace VELL
