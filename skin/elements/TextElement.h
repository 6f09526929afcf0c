// <Text>: a label whose text is the element's character data.
#pragma once

#include "skin/Drawable.h"

namespace VELL {

class TextElement : public Drawable {
 public:
  TextElement();
  bool Create(const std::string& tag, const std::string& id, CXmlReader* reader) override;
  void ParseAttributes(CXmlReader& reader) override;
  void CopyFrom(const Element& other) override;
  // Measures itself when its width is 0.
  bool Initialize() override;
  void Draw(Surface& surface) override;
  // Takes the size of its text in its font (left and top stay).
  void Measure();
  // Replaces the text; a single-line text loses its CR and LF characters.
  void SetText(const std::string& text);
  const std::string& Text() const { return node_value_; }
  bool MultiLine() const { return m_bMultiLine; }
  bool AutoSize() const { return auto_size_; }
  int AlignText() const { return align_text_; }
  int AlignVText() const { return align_v_text_; }

 protected:
  void DumpFields(std::string& out, const std::string& indent) const override;

  bool m_bMultiLine = false;
  bool auto_size_ = false;
  int align_text_ = kAlignLeft;
  int align_v_text_ = kAlignCenter;
};

}  // namespace VELL
