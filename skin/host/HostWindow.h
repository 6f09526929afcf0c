// HostWindow: a frameless window whose whole look comes from a skin
// document. It owns the document, paints the element tree into an off-screen
// bitmap, lets the user size it from the skin's edges, keeps native controls
// on their Object placeholders, shows element tooltips and cursors, and hands
// its mouse messages to the element router.
#pragma once

#include <memory>
#include <string>

#include "platform/display/ToolTip.h"
#include "platform/draw/DrawTypes.h"
#include "platform/window/Wnd.h"
#include "skin/Document.h"
#include "skin/events/EventRouter.h"

namespace VELL {

class Drawable;
class WindowElement;

class HostWindow : public platform::CWnd, public IAbstractView, public IEventHost {
 public:
  static constexpr const char* kClassName = "VellHostWindow";

  explicit HostWindow(std::string location = std::string());
  ~HostWindow() override;

  // Creates the window from the skin at `location` (clip-children and
  // clip-siblings are added to `style`). False when the window class or the
  // window cannot be made, when the skin does not load and when it has no
  // Window element.
  bool Create(const std::string& location, DWORD exStyle, DWORD style, HWND parent);

  // IAbstractView: where the document's commands and invalidations go.
  HWND GetHostWindow() override { return m_hWnd; }
  // The document and its Window element; null before creation and after destruction.
  Document* GetDocument() const { return document_.get(); }
  WindowElement* GetWindowElement() const { return window_element_; }
  const std::string& Location() const { return location_; }
  // Why the last creation was refused ("" when it was not).
  const std::string& LoadError() const { return load_error_; }
  EventRouter& Router() { return router_; }
  platform::CToolTipCtrl& ToolTip() { return tooltip_; }

  // Binds a native child window to the Object placeholder `id` and puts it on
  // the placeholder. Answers whether an element with that ID exists.
  bool BindObject(HWND window, const std::string& id);

  // Whether the object deletes itself once its window is gone (for windows
  // that nobody else keeps); off by default.
  void SetAutoDelete(bool auto_delete) { auto_delete_ = auto_delete; }

  // Follows a change of the window's size: re-places the elements, reshapes
  // the window and moves the bound controls.
  virtual void Relayout();

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // Called with the off-screen bitmap's context after the tree is drawn and
  // before it goes to the screen.
  virtual void OnDrawHook(platform::HDC dc);
  // Called after every routed element event.
  void OnElementEvent(int type, const EventRecord& record) override;

  int OnCreate(platform::CREATESTRUCT* create) override;
  void OnDestroy() override;
  void PostNcDestroy() override;

  // IEventHost.
  void CaptureMouse() override;
  void ReleaseMouse() override;
  void TrackMouse() override;

 private:
  LRESULT OnNcHitTest(LPARAM lParam);
  void OnGetMinMaxInfo(platform::MINMAXINFO* limits);
  void OnPaint();
  bool OnSetCursor(HWND over, UINT hitTest);
  // Shows the cursor of the element under `point`; false over no element.
  bool ShowElementCursor(platform::POINT point);
  LRESULT OnNotify(LPARAM lParam);
  // Hands a mouse message to the router. NOTE: a self-deleting window may be
  // gone when this returns.
  void RouteMouse(UINT message, WPARAM wParam, LPARAM lParam);
  // The element a tooltip is shown for at `point`, or null.
  bool FindTool(platform::POINT point, platform::ToolInfo* tool);
  // Gives the window its shape from the window element's region.
  void ApplyShape();
  // The off-screen bitmap, made again when the client size changes.
  bool PrepareOffscreen(int width, int height);
  void ReleaseOffscreen();
  void DeleteDocument();

  std::string location_;
  std::string load_error_;
  std::unique_ptr<Document> document_;
  WindowElement* window_element_ = nullptr;
  EventRouter router_;
  platform::CToolTipCtrl tooltip_;
  // The element the tooltip asked about last (compared, never followed, until
  // found again in the tree).
  Drawable* tool_element_ = nullptr;
  // The window element's rectangle at the last relayout.
  platform::RECT last_rect_;
  // Where the last mouse message put the pointer (client coordinates).
  platform::POINT last_point_;
  // Off-screen painting.
  platform::HDC offscreen_dc_ = nullptr;
  platform::HBITMAP offscreen_bitmap_ = nullptr;
  platform::HBITMAP offscreen_old_ = nullptr;
  int offscreen_width_ = 0;
  int offscreen_height_ = 0;
  // NOTE: a command sent while an event is routed may destroy the window;
  // the tree must then live until the routing has returned.
  int routing_depth_ = 0;
  bool auto_delete_ = false;
  bool delete_self_after_routing_ = false;
  bool delete_document_after_routing_ = false;
};

}  // namespace VELL
