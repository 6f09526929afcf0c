/*
 * Reads, copies and dumps a slider's settings: thumb image, orientation, maximum, current value
 * and step. The constructor makes the slider draggable. A style's <Slider> template supplies only
 * the thumb image, the orientation and the template's parts.
 */
#include "skin/elements/SliderElement.h"

#include "common/xml/CXmlReader.h"
#include "skin/AttributeReader.h"
#include "skin/DumpFormat.h"
#include "skin/Reference.h"
#include "skin/StyleText.h"
#include "skin/elements/StyleElement.h"

namespace VELL {

// drag_ is set at construction, before any attribute is read.
SliderElement::SliderElement() { drag_ = true; }

void SliderElement::ParseAttributes(CXmlReader& reader) {
  Container::ParseAttributes(reader);
  PresentAttribute has(reader);
  // NOTE: ImageThumb is read but the thumb is drawn without it.
  if (has("ImageThumb")) thumb_ = ImageOf(has.value(), false);
  if (has("Vertical")) vertical_ = ParseBoolean(has.value());
  if (has("Max")) max_ = ParseInteger(has.value());
  if (has("Step")) step_ = ParseInteger(has.value());
}

void SliderElement::CopyFrom(const Element& other) {
  Container::CopyFrom(other);
  if (const auto* source = dynamic_cast<const SliderElement*>(&other)) {
    thumb_ = source->thumb_;
    vertical_ = source->vertical_;
    max_ = source->max_;
    current_ = source->current_;
    step_ = source->step_;
    // The thumb offsets thumb_x_ and thumb_y_ are not copied, so a copy keeps its own offsets.
    thumb_size_ = source->thumb_size_;
  }
}

void SliderElement::ApplyStyle(const StyleElement& style) {
  Container::ApplyStyle(style);
  const auto* templ = dynamic_cast<const SliderElement*>(FindTemplate(style, "Slider"));
  if (templ == nullptr) return;
  // These assignments are unconditional, so a template without ImageThumb clears the thumb, and
  // its orientation replaces the parsed Vertical value.
  thumb_ = templ->thumb_;
  vertical_ = templ->vertical_;
  CopyTemplateChildren(*templ);
}

void SliderElement::DumpFields(std::string& out, const std::string& indent) const {
  Container::DumpFields(out, indent);
  const char* in = indent.c_str();
  AppendFormat(out, "%s \tSliderElement: ImageThumb Hash = %d \r\n", in, HashOf(thumb_));
  AppendFormat(out, "%s \tSliderElement: Current = %d \r\n", in, current_);
  AppendFormat(out, "%s \tSliderElement: Max = %d \r\n", in, max_);
  AppendFormat(out, "%s \tSliderElement: Step = %d \r\n", in, step_);
}

}  // namespace VELL
