/*
 * Reads, copies and stores the settings and value of a text element: line mode, auto sizing, and
 * horizontal and vertical alignment. All text goes through SetText, which strips line breaks
 * unless the element is multi-line, and measures the text when auto sizing is on.
 */
#include "skin/elements/TextElement.h"

#include <algorithm>

#include "common/xml/CXmlReader.h"
#include "skin/AttributeReader.h"
#include "skin/DumpFormat.h"

namespace VELL {

// Both rectangles start empty, as they do for images.
TextElement::TextElement() { rect_ = previous_rect_ = Rect{}; }

bool TextElement::Create(const std::string& tag, const std::string& id, CXmlReader* reader) {
  UseDefaultFont();
  return Drawable::Create(tag, id, reader);
}

void TextElement::ParseAttributes(CXmlReader& reader) {
  Drawable::ParseAttributes(reader);
  PresentAttribute has(reader);
  if (has("MultiLine")) m_bMultiLine = ParseBoolean(has.value());
  if (has("AutoSize")) auto_size_ = ParseBoolean(has.value());
  if (has("AlignText")) align_text_ = ParseAlign(has.value());
  if (has("AlignVText")) align_v_text_ = ParseAlign(has.value());
  // This runs after MultiLine and AutoSize are read, so the text already held is filtered and
  // measured under the element's own settings.
  SetText(node_value_);
}

void TextElement::CopyFrom(const Element& other) {
  Drawable::CopyFrom(other);
  if (const auto* source = dynamic_cast<const TextElement*>(&other)) {
    m_bMultiLine = source->m_bMultiLine;
    auto_size_ = source->auto_size_;
    align_text_ = source->align_text_;
    align_v_text_ = source->align_v_text_;
  }
}

void TextElement::SetText(const std::string& text) {
  node_value_ = text;
  // Breaks are removed, not replaced, so "a\r\nb" becomes "ab" with no space.
  if (!m_bMultiLine) std::erase_if(node_value_, [](char c) { return c == '\r' || c == '\n'; });
  if (auto_size_) Measure();
}

void TextElement::DumpFields(std::string& out, const std::string& indent) const {
  Drawable::DumpFields(out, indent);
  AppendFormat(out, "%s \tText: Value = %s \r\n", indent.c_str(), node_value_.c_str());
  AppendFormat(out, "%s \tText: m_bMultiLine = %d \r\n", indent.c_str(), m_bMultiLine ? 1 : 0);
}

}  // namespace VELL
