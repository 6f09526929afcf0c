// <Window>: the window itself. Its rectangle is the host window's; its
// children are placed relative to the host's client area.
#pragma once

#include <memory>
#include <string>

#include "platform/draw/DrawTypes.h"
#include "platform/window/WindowTypes.h"
#include "skin/Container.h"

namespace VELL {

class WindowElement : public Container {
 public:
  ~WindowElement() override;
  // Fails, recording "No host window, create WindowElement failed.", when
  // the document has no host view.
  bool Create(const std::string& tag, const std::string& id, CXmlReader* reader) override;
  void ParseAttributes(CXmlReader& reader) override;
  // Builds the shape, sends the font to the host window, moves and sizes it
  // to the element's rectangle, then initialises the children.
  bool Initialize() override;
  // The element's rectangle is the host window's, on the screen.
  void SetRect(const Rect& rect) override;
  Rect GetRect() const override;
  void SetEnable(bool enable) override;
  void SetVisible(bool visible) override;
  bool IsEnabled() const override;
  bool IsVisible() const override;
  void Invalidate() override;
  bool HitTest(const platform::POINT& point) override;
  // Rebuilds the shape for the new size, then re-places the children.
  void Resize(int dW, int dH) override;
  // The host window now has this size: resizes the tree by the change from
  // the size it was last laid out for (nothing when that is the same), so
  // the host may call it on every size message, however often.
  void SizeChanged(int width, int height);
  // Sets the title and the host window's caption.
  void SetTitle(const std::string& title);
  void Draw(Surface& surface) override;
  // Moved windows are dragged by their background; resizable ones maximise
  // and restore on a double click.
  void OnMouseDown(UINT flags, const platform::POINT& point) override;
  void OnDoubleClick(UINT flags, const platform::POINT& point) override;

  // The window shape from the background image (skin/paint/WindowShape.cpp):
  // built at Initialize, moved to the new size at every Resize.
  void BuildShape();
  void UpdateShape(int width, int height);
  // The current window region (null: no shape). Owned by the element.
  platform::HRGN Region() const { return region_; }

  HWND HostWindow() const { return m_hHostWnd; }
  int MinWidth() const { return min_width_; }
  int MinHeight() const { return min_height_; }
  int MaxWidth() const { return max_width_; }
  int MaxHeight() const { return max_height_; }
  bool Resizable() const { return resize_; }
  bool Moved() const { return moved_; }
  bool Transparent() const { return transparent_; }
  const std::string& Title() const { return title_; }
  ImageReference* Background() const { return background_; }

 protected:
  void DumpFields(std::string& out, const std::string& indent) const override;

  HWND m_hHostWnd = nullptr;
  int min_width_ = 0;
  int min_height_ = 0;
  int max_width_ = 0;
  int max_height_ = 0;
  bool resize_ = false;
  bool moved_ = false;
  bool transparent_ = false;
  std::string title_;
  ImageReference* background_ = nullptr;
  platform::HRGN region_ = nullptr;
  // Top-left, top-right, bottom-left, bottom-right; each relative to its corner.
  platform::HRGN corner_regions_[4] = {};
  platform::HFONT font_object_ = nullptr;
  // The font sent to the host window; it lives as long as the element.
  // NOTE: font_object_ above stays null; this member owns the font.
  struct FontDeleter {
    void operator()(platform::FontObject* font) const;
  };
  std::unique_ptr<platform::FontObject, FontDeleter> host_font_;
  // The size the children were last laid out for.
  int laid_out_width_ = 0;
  int laid_out_height_ = 0;
};

}  // namespace VELL
