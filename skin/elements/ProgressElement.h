// <Progress>: a progress bar drawn from a background and a progress image.
#pragma once

#include "skin/Container.h"

namespace VELL {

class ProgressElement : public Container {
 public:
  void ParseAttributes(CXmlReader& reader) override;
  void CopyFrom(const Element& other) override;
  // ImageBackground besides the drawable's properties.
  void SetProperty(const std::string& name, const std::string& value) override;
  // Takes the style's <Progress> template.
  void ApplyStyle(const StyleElement& style) override;
  void Draw(Surface& surface) override;
  void SetMax(int max);
  void SetCurrent(int current);

  ImageReference* Background() const { return background_; }
  ImageReference* ProgressImage() const { return progress_; }
  int Max() const { return max_; }
  int Current() const { return current_; }
  int Step() const { return step_; }

 protected:
  void DumpFields(std::string& out, const std::string& indent) const override;

  ImageReference* background_ = nullptr;
  ImageReference* progress_ = nullptr;
  int max_ = 100;
  int current_ = 0;
  int step_ = 1;
  int margin_ = 1;
};

}  // namespace VELL
