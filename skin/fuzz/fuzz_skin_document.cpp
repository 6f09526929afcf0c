// Fuzzes the skin document reader: the input is read as a document held in
// memory (as if it were a resource), the tree is built, searched and dumped.
// Images named res://1|PNG and res://2|PNG come from this target's own small
// resource table; other sources find nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "skin/Document.h"
#include "skin/Element.h"

namespace {

class FuzzView : public VELL::IAbstractView {
 public:
  HWND GetHostWindow() override { return nullptr; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzView view;
  VELL::Document document(&view);
  document.LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)document.FindById("Close");
  (void)document.FindByTag("Window");
  (void)document.String("title");
  std::string dump = document.Dump();
  if (VELL::Element* element = document.FindByTag("Button")) element->SetProperty("Text", "x");
  if (VELL::Element* element = document.FindByTag("Image")) element->SetProperty("Source", "#missing");
  return 0;
}
