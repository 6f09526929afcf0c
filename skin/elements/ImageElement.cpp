/*
 * Reads, copies and updates the settings of an image element: repeat mode, frame count and index,
 * and the image reference it draws. Sources go through ImageOf both while parsing, without
 * loading, and through SetProperty at run time, loading at once.
 */
#include "skin/elements/ImageElement.h"

#include "common/xml/CXmlReader.h"
#include "skin/AttributeReader.h"
#include "skin/DumpFormat.h"
#include "skin/Reference.h"
#include "skin/StyleText.h"

namespace VELL {

// Starting with an empty rectangle leaves the width at 0, which is the case in which Initialize
// takes the image's size.
ImageElement::ImageElement() { rect_ = previous_rect_ = Rect{}; }

void ImageElement::ParseAttributes(CXmlReader& reader) {
  Drawable::ParseAttributes(reader);
  PresentAttribute has(reader);
  if (has("Repeat")) m_nStyleRepeat = ParseRepeat(has.value());
  if (has("Source")) SetSource(has.value(), false);
  if (has("FrameCount")) frame_count_ = ParseInteger(has.value());
  if (has("FrameIndex")) frame_index_ = ParseInteger(has.value());
}

void ImageElement::CopyFrom(const Element& other) {
  Drawable::CopyFrom(other);
  if (const auto* source = dynamic_cast<const ImageElement*>(&other)) {
    m_nStyleRepeat = source->m_nStyleRepeat;
    frame_count_ = source->frame_count_;
    frame_index_ = source->frame_index_;
    // Only the reference pointer is copied, so both elements point at the same image reference.
    source_ = source->source_;
  }
}

void ImageElement::SetProperty(const std::string& name, const std::string& value) {
  if (name == "Source") SetSource(value, true);
  else if (name == "FrameIndex") frame_index_ = ParseInteger(value);
  else Drawable::SetProperty(name, value);
}

void ImageElement::SetSource(const std::string& source, bool load_now) {
  ImageReference* image = ImageOf(source, load_now);
  // If ImageOf returns null for a non-empty source, the previous image stays; an empty source
  // always sets source_ to null.
  if (image != nullptr || source.empty()) source_ = image;
}

void ImageElement::DumpFields(std::string& out, const std::string& indent) const {
  Drawable::DumpFields(out, indent);
  AppendFormat(out, "%s \tImage: m_nStyleRepeat = %d \r\n", indent.c_str(), m_nStyleRepeat);
  AppendFormat(out, "%s \tImage: Source Hash = %d \r\n", indent.c_str(), HashOf(source_));
}

}  // namespace VELL
