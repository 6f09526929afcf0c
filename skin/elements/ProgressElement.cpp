/*
 * Reads, copies and dumps a progress bar's settings: background and progress images, maximum,
 * current value and step. A style's <Progress> template supplies only the two images and the
 * template's parts, so the numeric settings stay as they were parsed.
 */
#include "skin/elements/ProgressElement.h"

#include "common/xml/CXmlReader.h"
#include "skin/AttributeReader.h"
#include "skin/DumpFormat.h"
#include "skin/Reference.h"
#include "skin/StyleText.h"
#include "skin/elements/StyleElement.h"

namespace VELL {

void ProgressElement::ParseAttributes(CXmlReader& reader) {
  Container::ParseAttributes(reader);
  PresentAttribute has(reader);
  if (has("ImageBackground")) background_ = ImageOf(has.value(), false);
  if (has("ImageProgress")) progress_ = ImageOf(has.value(), false);
  if (has("Max")) max_ = ParseInteger(has.value());
  if (has("Step")) step_ = ParseInteger(has.value());
}

void ProgressElement::CopyFrom(const Element& other) {
  Container::CopyFrom(other);
  if (const auto* source = dynamic_cast<const ProgressElement*>(&other)) {
    background_ = source->background_;
    progress_ = source->progress_;
    max_ = source->max_;
    // CopyFrom also carries the current value and margin, while ApplyStyle takes only the images.
    current_ = source->current_;
    step_ = source->step_;
    margin_ = source->margin_;
  }
}

void ProgressElement::SetProperty(const std::string& name, const std::string& value) {
  // ImageBackground is the only progress setting changeable through SetProperty, and it loads at
  // once; ImageProgress changes only through markup or a style.
  if (name == "ImageBackground") background_ = ImageOf(value, true);
  else Container::SetProperty(name, value);
}

void ProgressElement::ApplyStyle(const StyleElement& style) {
  Container::ApplyStyle(style);
  const auto* templ = dynamic_cast<const ProgressElement*>(FindTemplate(style, "Progress"));
  if (templ == nullptr) return;
  // The assignments are unconditional, so a template with no images clears images the element had
  // parsed.
  background_ = templ->background_;
  progress_ = templ->progress_;
  CopyTemplateChildren(*templ);
}

void ProgressElement::DumpFields(std::string& out, const std::string& indent) const {
  Container::DumpFields(out, indent);
  const char* in = indent.c_str();
  AppendFormat(out, "%s \tProgressElement: ImageBackground Hash = %d \r\n", in, HashOf(background_));
  AppendFormat(out, "%s \tProgressElement: ImageProgress Hash = %d \r\n", in, HashOf(progress_));
  AppendFormat(out, "%s \tProgressElement: Current = %d \r\n", in, current_);
  AppendFormat(out, "%s \tProgressElement: Max = %d \r\n", in, max_);
  AppendFormat(out, "%s \tProgressElement: Step = %d \r\n", in, step_);
}

}  // namespace VELL
