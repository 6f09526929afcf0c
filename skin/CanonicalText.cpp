/*
 * Turns a style definition, either a Color, Border, Box, Font or Image element under the XML
 * reader or an inline style string, into canonical text made of "key:value;" pairs. Element
 * attributes and style keys map onto the same output keys: for example, both Fore and font-color
 * become fore. Colours, integers, line styles and font styles go through the Parse functions,
 * while font family, font size and image source are copied as text. Some pairs are always written
 * with defaults and others only when their value is present. An element's ID, when set, is put in
 * front.
 */
#include "skin/CanonicalText.h"

#include <string>

#include "common/xml/CXmlReader.h"
#include "skin/StyleText.h"

namespace VELL {
namespace {

// One "key:value;" pair.
std::string Pair(std::string_view key, std::string_view value) {
  std::string pair(key);
  pair += ':';
  pair += value;
  pair += ';';
  return pair;
}

// Integers are written in decimal, so Pair("width", 2) gives "width:2;".
std::string Pair(std::string_view key, int32_t value) { return Pair(key, std::to_string(value)); }

// A pair from a colour attribute, only when the attribute is there.
void AppendColour(std::string& text, const CXmlReader& reader, std::string_view attribute, std::string_view key) {
  const std::string value = reader.Attribute(attribute);
  // An absent attribute adds nothing, so the text lists only the colours the element sets.
  if (!value.empty()) text += Pair(key, ParseColour(value));
}

void AppendInteger(std::string& text, const CXmlReader& reader, std::string_view attribute, std::string_view key) {
  const std::string value = reader.Attribute(attribute);
  if (!value.empty()) text += Pair(key, ParseInteger(value));
}

std::string ColorText(const CXmlReader& reader) {
  std::string fore = reader.Attribute("Fore");
  // fore is always written, as 0 when Fore is missing, while back appears only when Back is given.
  std::string text = Pair("fore", fore.empty() ? 0 : ParseColour(fore));
  AppendColour(text, reader, "Back", "back");
  return text;
}

std::string BorderText(const CXmlReader& reader) {
  // style and width are always written, parsed from whatever the attributes hold, even when they
  // are empty.
  std::string text = Pair("style", ParseLineStyle(reader.Attribute("Style")));
  text += Pair("width", ParseInteger(reader.Attribute("Width")));
  AppendColour(text, reader, "Color", "border");
  AppendColour(text, reader, "TopColor", "top");
  AppendColour(text, reader, "BottomColor", "bottom");
  AppendColour(text, reader, "LeftColor", "left");
  AppendColour(text, reader, "RightColor", "right");
  return text;
}

std::string BoxText(const CXmlReader& reader) {
  // pad always appears, and the four sides follow only when they are set.
  std::string text = Pair("pad", ParseInteger(reader.Attribute("Pad")));
  AppendInteger(text, reader, "PadLeft", "padleft");
  AppendInteger(text, reader, "PadTop", "padtop");
  AppendInteger(text, reader, "PadRight", "padright");
  AppendInteger(text, reader, "PadBottom", "padbottom");
  return text;
}

std::string FontText(const CXmlReader& reader) {
  const std::string family = reader.Attribute("Family");
  const std::string style = reader.Attribute("Style");
  const std::string size = reader.Attribute("Size");
  // The defaults are family Arial, style 1 and size 9. The size is copied as text, not parsed.
  return Pair("family", family.empty() ? std::string("Arial") : family) +
         Pair("style", style.empty() ? 1 : ParseFontStyle(style)) + Pair("size", size.empty() ? std::string("9") : size);
}

std::string ImageText(const CXmlReader& reader) {
  const std::string source = reader.Attribute("Source");
  // No Source gives empty text, and that makes the whole element's text empty below.
  return source.empty() ? std::string() : Pair("source", source);
}

// Pairs of an inline style: each style key, when it has a value, gives one pair.
enum class ValueForm { kColour, kInteger, kLineStyle };
struct StyleKey {
  std::string_view style_key;
  std::string_view key;
  ValueForm form;
};

template <size_t N>
std::string PairsOfStyle(std::string_view style, const StyleKey (&keys)[N]) {
  std::string text;
  for (const StyleKey& k : keys) {
    // A key whose value is empty is skipped.
    const std::string value = ReadStyleKey(style, k.style_key);
    if (value.empty()) continue;
    switch (k.form) {
      case ValueForm::kColour: text += Pair(k.key, ParseColour(value)); break;
      case ValueForm::kInteger: text += Pair(k.key, ParseInteger(value)); break;
      case ValueForm::kLineStyle: text += Pair(k.key, ParseLineStyle(value)); break;
    }
  }
  return text;
}

}  // namespace

std::string CanonicalTextOfElement(const CXmlReader& reader) {
  const std::string tag = reader.TagName();
  std::string body;
  // Any other tag has no canonical text.
  if (tag == "Color") body = ColorText(reader);
  else if (tag == "Border") body = BorderText(reader);
  else if (tag == "Box") body = BoxText(reader);
  else if (tag == "Font") body = FontText(reader);
  else if (tag == "Image") body = ImageText(reader);
  else return std::string();
  // An empty body can only come from an Image without Source, and it stays empty so that no lone
  // id pair is returned.
  if (body.empty()) return body;
  const std::string id = reader.Attribute("ID");
  return id.empty() ? body : Pair("id", id) + body;
}

std::string FontTextOfStyle(std::string_view style) {
  const std::string family = ReadStyleKey(style, "font-family");
  const std::string font_style = ReadStyleKey(style, "font-style");
  const std::string size = ReadStyleKey(style, "font-size");
  // These are the same defaults as the Font element except the family, which falls back to
  // "default" instead of Arial.
  return Pair("family", family.empty() ? std::string("default") : family) +
         Pair("style", font_style.empty() ? 1 : ParseFontStyle(font_style)) +
         Pair("size", size.empty() ? std::string("9") : size);
}

std::string ColorTextOfStyle(std::string_view style) {
  // Unlike the Color element, fore is written only when font-color is set.
  static constexpr StyleKey kKeys[] = {{"font-color", "fore", ValueForm::kColour},
                                       {"background-color", "back", ValueForm::kColour}};
  return PairsOfStyle(style, kKeys);
}

std::string BorderTextOfStyle(std::string_view style) {
  // Unlike the Border element, style and width appear only when they are set.
  static constexpr StyleKey kKeys[] = {
      {"border-style", "style", ValueForm::kLineStyle},      {"border-width", "width", ValueForm::kInteger},
      {"border-color", "border", ValueForm::kColour},        {"border-top-color", "top", ValueForm::kColour},
      {"border-bottom-color", "bottom", ValueForm::kColour}, {"border-left-color", "left", ValueForm::kColour},
      {"border-right-color", "right", ValueForm::kColour}};
  return PairsOfStyle(style, kKeys);
}

std::string BoxTextOfStyle(std::string_view style) {
  // Unlike the Box element, pad appears only when padding is set.
  static constexpr StyleKey kKeys[] = {{"padding", "pad", ValueForm::kInteger},
                                       {"padding-left", "padleft", ValueForm::kInteger},
                                       {"padding-top", "padtop", ValueForm::kInteger},
                                       {"padding-right", "padright", ValueForm::kInteger},
                                       {"padding-bottom", "padbottom", ValueForm::kInteger}};
  return PairsOfStyle(style, kKeys);
}

}  // namespace VELL
