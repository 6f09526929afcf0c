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
  if (high > low) {
    const LONG width = static_cast<LONG>(static_cast<int64_t>(GetPos() - low) * (client.right - client.left) / (high - low));
    FillSolidRect(dc, RECT{client.left, client.top, client.left + width, client.bottom}, RGB(5, 177, 36));
  }
  HFONT old = SelectObject(dc, GetStockDefaultFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  RECT text = client;
  DrawText(dc, StatusText(), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
}

}  // namespace updater
