// Style references: small resources (colours, borders, paddings, fonts,
// images) described by a canonical text, kept in their document's reference
// table and shared by every element that uses them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Picture;

namespace VELL {

class Document;

// The base of every reference kind.
class Reference {
 public:
  virtual ~Reference();

  // Gives a new reference its document, kind name and canonical text (lower
  // case), and the text as it was written, which keeps file names intact.
  void Setup(Document* document, std::string kind, std::string canonical, std::string written);

  // Reads the `id` key, then the kind's own keys, from the canonical text.
  virtual void SetText(const std::string& canonical);
  // Makes the resource usable; only images have work to do. Always succeeds.
  virtual bool Realize();

  Document* GetDocument() const { return document_; }
  const std::string& Kind() const { return kind_; }
  const std::string& Id() const { return id_; }
  const std::string& Text() const { return text_; }
  const std::string& WrittenText() const { return written_; }
  int32_t Hash() const { return hash_; }

 protected:
  Document* document_ = nullptr;
  std::string kind_;
  std::string id_;
  std::string text_;
  std::string written_;
  int32_t hash_ = 0;
};

// Fore and back colour; back −1 means none.
class ColorReference : public Reference {
 public:
  void SetText(const std::string& canonical) override;
  int32_t fore = 0;
  int32_t back = -1;
};

// A border: a colour per side (−1: side not drawn), line style and width.
class BorderReference : public Reference {
 public:
  void SetText(const std::string& canonical) override;
  int32_t color = 0;
  int32_t top = -1;
  int32_t bottom = -1;
  int32_t left = -1;
  int32_t right = -1;
  int32_t line_style = 0;
  int32_t width = 0;
};

// Paddings of a container.
class BoxReference : public Reference {
 public:
  void SetText(const std::string& canonical) override;
  int32_t pad_left = 0;
  int32_t pad_top = 0;
  int32_t pad_right = 0;
  int32_t pad_bottom = 0;
};

// What the drawing layer needs to create a font.
struct FontSpec {
  int32_t height = 0;  // negative: character height in pixels
  int32_t weight = 400;
  bool italic = false;
  bool underline = false;
  std::string face;  // "default" lets the system choose
};

// A font: style bits (1 plain, 2 bold, 4 italic, 8 underline) and size in
// points; the family stays in the canonical text.
class FontReference : public Reference {
 public:
  void SetText(const std::string& canonical) override;
  // The family name, at most 31 bytes.
  std::string Family() const;
  // The font to create on a screen of `pixels_per_inch` vertical resolution.
  FontSpec Describe(int pixels_per_inch) const;
  int32_t style = 1;
  int32_t size = 9;
};



// An image, decoded when realised from the `source` of its text.
class ImageReference : public Reference {
 public:
  ImageReference();
  ~ImageReference() override;
  bool Realize() override;
  // The decoded image, or null when there is none.
  const ::Picture* Image() const { return image_.get(); }
  // The source as written in the document.
  std::string Source() const;
  // What painting made of the image (skin/paint/ImageDraw.cpp keeps its
  // drawing-layer bitmap here); dropped whenever the image is decoded again.
  std::shared_ptr<void>& PaintCache() const { return paint_cache_; }

 private:
  std::unique_ptr<::Picture> image_;
  mutable std::shared_ptr<void> paint_cache_;
};

// A new reference of a kind ("Image", "Font", "Color", "Border", "Box"), or
// null for any other kind name.
std::unique_ptr<Reference> MakeReference(const std::string& kind);

}  // namespace VELL
