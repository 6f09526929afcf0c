// <Image>: a picture, optionally one frame of a strip of frames.
#pragma once

#include "skin/Drawable.h"

namespace VELL {

class ImageElement : public Drawable {
 public:
  ImageElement();
  void ParseAttributes(CXmlReader& reader) override;
  void CopyFrom(const Element& other) override;
  // Takes the image's size (one frame's in frame mode) when its width is 0.
  bool Initialize() override;
  void Draw(Surface& surface) override;
  // Source and FrameIndex (decimal) besides the drawable's properties.
  void SetProperty(const std::string& name, const std::string& value) override;
  // "#id" names a Defs image; anything else is a source shared through the
  // document's references, loaded now when `load_now` is set.
  void SetSource(const std::string& source, bool load_now);
  void SetFrameIndex(int index) { frame_index_ = index; }
  ImageReference* Source() const { return source_; }
  int StyleRepeat() const { return m_nStyleRepeat; }
  int FrameCount() const { return frame_count_; }
  int FrameIndex() const { return frame_index_; }

 protected:
  void DumpFields(std::string& out, const std::string& indent) const override;

  int m_nStyleRepeat = kRepeatNone;
  int frame_count_ = 1;
  int frame_index_ = 0;
  ImageReference* source_ = nullptr;
};

}  // namespace VELL
