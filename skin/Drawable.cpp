/*
 * Gives a drawable element its place, switches and look from markup attributes, copies and styles,
 * and writes its fields into the debug dump. Attribute parsing fills rect_ in a fixed order, so
 * later geometry attributes override parts of earlier ones. Styles pass their actions and their
 * font, colour and border references through ApplyStyle, whether named by '#' or written inline.
 * References come from the owning document, which keeps them in its table; the drawable holds raw
 * pointers only.
 */
#include "skin/Drawable.h"

#include "common/xml/CXmlReader.h"
#include "skin/AttributeReader.h"
#include "skin/CanonicalText.h"
#include "skin/Document.h"
#include "skin/DumpFormat.h"
#include "skin/Reference.h"
#include "skin/StyleText.h"
#include "skin/elements/StyleElement.h"

namespace VELL {

int HashOf(const Reference* reference) { return reference != nullptr ? reference->Hash() : 0; }

// Example: "10,20" with count 4 gives 10, 20, 0, 0; "1,2,3" with count 2 gives 1, 2 and ignores
// the rest.
std::vector<int> ParseNumbers(const std::string& text, size_t count) {
  std::vector<int> numbers(count, 0);
  size_t start = 0;
  for (size_t i = 0; i < count && start <= text.size(); ++i) {
    const size_t comma = text.find(',', start);
    numbers[i] = ParseInteger(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    // Stops at the last item so start never moves past the text.
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return numbers;
}

void ParsePair(const std::string& text, int* first, int* second) {
  const std::vector<int> numbers = ParseNumbers(text, 2);
  *first = numbers[0];
  *second = numbers[1];
}

Drawable::Drawable() = default;
Drawable::~Drawable() = default;

void Drawable::AdoptChild(std::unique_ptr<Element> child) {
  // A Style written inside an element is applied to it, never kept.
  if (auto* style = dynamic_cast<StyleElement*>(child.get())) {
    ApplyStyle(*style);
    return;
  }
  Element::AdoptChild(std::move(child));
}

void Drawable::ParseAttributes(CXmlReader& reader) {
  Element::ParseAttributes(reader);
  PresentAttribute has(reader);
  int a = 0;
  int b = 0;
  if (has("Rect")) {
    const std::vector<int> n = ParseNumbers(has.value(), 4);  // left, top, width, height
    // Right and bottom are stored, not width and height: "10,20,100,50" gives (10,20)-(110,70).
    rect_ = Rect{n[0], n[1], WrapAdd(n[0], n[2]), WrapAdd(n[1], n[3])};
  }
  if (has("Point")) {
    ParsePair(has.value(), &a, &b);
    // Point moves the rectangle and keeps its current size.
    rect_ = Rect{a, b, WrapAdd(a, rect_.Width()), WrapAdd(b, rect_.Height())};
  }
  if (has("Size")) {
    ParsePair(has.value(), &a, &b);
    // Size keeps the top-left corner and sets the extent from it.
    rect_.right = WrapAdd(rect_.left, a);
    rect_.bottom = WrapAdd(rect_.top, b);
  }
  // Left and Top collapse the width or height to zero. Width and Height are checked afterwards, so
  // they still apply whatever order the markup writes the attributes in.
  if (has("Left")) rect_.left = rect_.right = ParseInteger(has.value());
  if (has("Top")) rect_.top = rect_.bottom = ParseInteger(has.value());
  if (has("Width")) rect_.right = WrapAdd(rect_.left, ParseInteger(has.value()));
  if (has("Height")) rect_.bottom = WrapAdd(rect_.top, ParseInteger(has.value()));
  if (has("Align")) align_ = ParseAlign(has.value());
  if (has("AlignV")) align_v_ = ParseAlign(has.value());
  if (has("Enable")) enable_ = ParseBoolean(has.value());
  if (has("Visible")) visible_ = ParseBoolean(has.value());
  if (has("Drag")) drag_ = ParseBoolean(has.value());
  if (has("Style")) SetStyle(has.value());
  if (has("Cursor")) cursor_ = ParseCursor(has.value());
  if (has("Tooltip")) tooltip_ = has.value();
  if (has("Command")) command_ = ParseInteger(has.value());
  // Down can only set the pressed state (2); a false value leaves the state as it was.
  if (has("Down") && ParseBoolean(has.value())) mouse_state_ = 2;
  // The parsed rectangle is also the previous one until the first SetRect.
  previous_rect_ = rect_;
}

void Drawable::CopyFrom(const Element& other) {
  Element::CopyFrom(other);
  const auto* source = dynamic_cast<const Drawable*>(&other);
  // A non-drawable source copies only the Element part.
  if (source == nullptr) return;
  rect_ = source->rect_;
  previous_rect_ = source->previous_rect_;
  align_ = source->align_;
  align_v_ = source->align_v_;
  enable_ = source->enable_;
  visible_ = source->visible_;
  drag_ = source->drag_;
  cursor_ = source->cursor_;
  tooltip_ = source->tooltip_;
  command_ = source->command_;
  font_ = source->font_;
  color_ = source->color_;
  border_ = source->border_;
  bubble_event_ = source->bubble_event_;
  // Mouse state and the mouse-inside flag are not copied, so a copy starts unpressed and outside.
  style_name_ = source->style_name_;
}

void Drawable::SetProperty(const std::string& name, const std::string& value) {
  // Only Style is handled here; other names are ignored.
  if (name == "Style") SetStyle(value);
}

void Drawable::SetRect(const Rect& rect) {
  previous_rect_ = rect_;
  rect_ = rect;
}

void Drawable::ApplyStyle(const StyleElement& style) {
  for (const _PropertyPair& action : style.Actions()) AddAction(action);
  // A null reference in the style leaves the current one. A later style therefore changes only
  // what it names.
  if (style.m_refFont != nullptr) font_ = style.m_refFont;
  if (style.m_refColor != nullptr) color_ = style.m_refColor;
  if (style.m_refBorder != nullptr) border_ = style.m_refBorder;
}

void Drawable::SetStyle(const std::string& value) {
  if (value.empty() || document_ == nullptr) return;
  // "#name" is looked up as a Style element here or, for "doc.id", in the named document; a
  // missing style changes nothing.
  if (value.front() == '#') {
    const std::string name = value.substr(1);
    if (const StyleElement* style = document_->FindStyle(name)) {
      ApplyStyle(*style);
      // style_name_ records only named styles that were found; inline text and unknown names leave
      // it unchanged.
      style_name_ = name;
    }
    return;
  }
  // The inline style is a temporary element built from the text, destroyed at the end of this call
  // after ApplyStyle has read it.
  const std::unique_ptr<StyleElement> inline_style = StyleElement::FromStyleText(document_, value);
  ApplyStyle(*inline_style);
}

ImageReference* Drawable::ImageOf(const std::string& value, bool load_now) const {
  if (value.empty() || document_ == nullptr) return nullptr;
  // A "#id" that names a reference of another kind gives null.
  if (value.front() == '#') return dynamic_cast<ImageReference*>(document_->FindNamedReference(value.substr(1), "Image"));
  // A plain value is wrapped as "source:<value>;" so the same source from any element maps to one
  // shared reference, case aside.
  return dynamic_cast<ImageReference*>(document_->GetReference("Image", "source:" + value + ";", load_now));
}

void Drawable::UseDefaultFont() {
  if (document_ != nullptr)
    font_ = dynamic_cast<FontReference*>(document_->GetReference("Font", std::string(kDefaultFontText), false));
}

void Drawable::DumpFields(std::string& out, const std::string& indent) const {
  const char* in = indent.c_str();
  AppendFormat(out, "%s \tDrawable: Left = %d Top = %d Width = %d Height = %d\r\n", in, rect_.left, rect_.top,
               rect_.Width(), rect_.Height());
  AppendFormat(out, "%s \tDrawable: Align Horizonal = %d Align Vertical = %d\r\n", in, align_, align_v_);
  AppendFormat(out, "%s \tDrawable: Enable = %d Visible = %d Drag =%d\r\n", in, enable_ ? 1 : 0, visible_ ? 1 : 0,
               drag_ ? 1 : 0);
  AppendFormat(out, "%s \tDrawable: Style = %s\r\n", in, style_name_.c_str());
  AppendFormat(out, "%s \tDrawable: BubbleEvent = %d\r\n", in, bubble_event_ ? 1 : 0);
  // HashOf writes 0 for each missing reference.
  AppendFormat(out, "%s \tDrawable: m_refFont = %d\r\n", in, HashOf(font_));
  AppendFormat(out, "%s \tDrawable: m_refColor = %d\r\n", in, HashOf(color_));
  AppendFormat(out, "%s \tDrawable: m_refBorder = %d\r\n", in, HashOf(border_));
}

}  // namespace VELL
