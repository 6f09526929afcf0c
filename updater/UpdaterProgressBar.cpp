/*
 * Keeps the status text behind a mutex, so the work thread can set it while the window's thread
 * paints, and paints the bar as a light background, a green share for the position and the text
 * drawn twice, once clipped to each share.
 */
#include "updater/UpdaterProgressBar.h"

#include "platform/draw/DeviceContext.h"
#include "platform/draw/DrawObjects.h"
#include "platform/draw/Font.h"
#include "platform/draw/Shapes.h"
#include "platform/draw/Text.h"

namespace updater {

using namespace platform;

void CUpdaterProgressBar::SetStatusText(const std::string& text) {
  std::lock_guard<std::mutex> hold(lock_);
  text_ = text;
}

std::string CUpdaterProgressBar::StatusText() const {
  std::lock_guard<std::mutex> hold(lock_);
  return text_;
}

void CUpdaterProgressBar::Paint(HDC dc, const RECT& client) {
  int low = 0, high = 100;
  GetRange(&low, &high);
  FillSolidRect(dc, client, GetSysColor(COLOR_3DLIGHT));
  LONG filled = client.left;
  if (high > low) {
    // The green width is the position's share of the client width: range 0 to 100, position 40 and
    // 300 pixels give 120; the product is taken in 64 bits, and an empty or inverted range leaves
    // no green part.
    filled += static_cast<LONG>(static_cast<int64_t>(GetPos() - low) * (client.right - client.left) / (high - low));
    FillSolidRect(dc, RECT{client.left, client.top, filled, client.bottom}, RGB(5, 177, 36));
  }
  // The status text is white over the green part; over the light part, where
  // white would vanish, it is dark, so it reads at every position.
  const std::string text = StatusText();
  HFONT old = SelectObject(dc, GetStockDefaultFont());
  SetBkMode(dc, TRANSPARENT);
  const struct {
    RECT clip;
    COLORREF colour;
  } parts[] = {{RECT{client.left, client.top, filled, client.bottom}, RGB(255, 255, 255)},
               {RECT{filled, client.top, client.right, client.bottom}, RGB(0x26, 0x2A, 0x2F)}};
  for (const auto& part : parts) {
    if (part.clip.right <= part.clip.left) continue;
    // Saving and restoring the context undoes this pass's clip and colour, so the second pass is
    // not limited to the first share.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, part.clip.left, part.clip.top, part.clip.right, part.clip.bottom);
    SetTextColor(dc, part.colour);
    RECT area = client;
    DrawText(dc, text, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    RestoreDC(dc, saved);
  }
  SelectObject(dc, old);
}

}  // namespace updater
