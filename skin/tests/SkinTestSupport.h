// Helpers shared by the skin engine tests: a host view and tiny documents.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "skin/Document.h"

namespace skintest {

// A host view whose window handle is a recognisable number.
class FakeView : public VELL::IAbstractView {
 public:
  HWND GetHostWindow() override { return reinterpret_cast<HWND>(static_cast<std::intptr_t>(0x1234)); }
};

// A document read from `xml` (with a host view unless `view` is null).
inline std::unique_ptr<VELL::Document> Read(std::string_view xml, VELL::IAbstractView* view = nullptr) {
  static FakeView default_view;
  auto document = std::make_unique<VELL::Document>(view != nullptr ? view : &default_view);
  document->LoadText(xml);
  return document;
}

}  // namespace skintest
