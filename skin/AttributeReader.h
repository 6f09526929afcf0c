// Reading the attributes of the reader's current element that are present:
// an attribute counts only with a non-empty value.
#pragma once

#include <string>

#include "common/xml/CXmlReader.h"

namespace VELL {

class PresentAttribute {
 public:
  explicit PresentAttribute(const CXmlReader& reader) : reader_(reader) {}
  // True when the attribute has a value, which value() then holds.
  bool operator()(const char* name) { return !(value_ = reader_.Attribute(name)).empty(); }
  const std::string& value() const { return value_; }

 private:
  const CXmlReader& reader_;
  std::string value_;
};

}  // namespace VELL
