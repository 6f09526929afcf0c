// <Slider>: a thumb moved along a track.
#pragma once

#include "skin/Container.h"

namespace VELL {

class SliderElement : public Container {
 public:
  SliderElement();
  void ParseAttributes(CXmlReader& reader) override;
  void CopyFrom(const Element& other) override;
  // Takes the style's <Slider> template.
  void ApplyStyle(const StyleElement& style) override;
  void Draw(Surface& surface) override;
  // The thumb follows presses and drags along the track.
  void OnMouseDown(UINT flags, const platform::POINT& point) override;
  void OnDrag(UINT flags, const platform::POINT& point) override;

  // Puts the thumb under `point` (client coordinates) and takes the value
  // of that place.
  void MoveThumb(const platform::POINT& point);

  ImageReference* Thumb() const { return thumb_; }
  int ThumbSize() const { return thumb_size_; }
  // The thumb's offset along the track from the slider's top-left corner.
  int ThumbX() const { return thumb_x_; }
  int ThumbY() const { return thumb_y_; }
  bool Vertical() const { return vertical_; }
  int Max() const { return max_; }
  int Current() const { return current_; }
  int Step() const { return step_; }

 protected:
  void DumpFields(std::string& out, const std::string& indent) const override;

  ImageReference* thumb_ = nullptr;
  bool vertical_ = false;
  int max_ = 100;
  int current_ = 0;
  int step_ = 1;
  int thumb_size_ = 5;
  int thumb_x_ = 0;
  int thumb_y_ = 0;
};

}  // namespace VELL
