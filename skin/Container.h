// Container: a drawable whose children are placed relative to its content
// origin (its top-left corner moved by its box padding).
#pragma once

#include "skin/Drawable.h"

namespace VELL {

class BoxReference;

class Container : public Drawable {
 public:
  void ApplyStyle(const StyleElement& style) override;
  void CopyFrom(const Element& other) override;
  // Draws each visible child that meets this container's absolute rectangle.
  void Draw(Surface& surface) override;
  // Re-places the children after this container's size changed by (dW, dH).
  virtual void Resize(int dW, int dH);
  Rect ContentRect() const override;
  BoxReference* Box() const { return box_; }
  // The padding of the box reference (zeros without one).
  int PadLeft() const;
  int PadTop() const;
  int PadRight() const;
  int PadBottom() const;

 protected:
  // A style template of `tag` found depth-first inside the style, or null.
  static const Element* FindTemplate(const StyleElement& style, const std::string& tag);
  // Replaces the children by copies of the template's children (with their
  // actions), the way buttons, progress bars and sliders take their parts.
  void CopyTemplateChildren(const Element& templ);

  void DumpHeader(std::string& out, const std::string& indent) const override;
  void DumpFields(std::string& out, const std::string& indent) const override;
  void DumpFooter(std::string& out, const std::string& indent) const override;

  BoxReference* box_ = nullptr;
};

}  // namespace VELL
