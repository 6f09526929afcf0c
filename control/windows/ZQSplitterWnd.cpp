#include "control/windows/ZQSplitterWnd.h"

#include "platform/draw/DrawObjects.h"

ZQSplitterWnd::ZQSplitterWnd() {
  const platform::COLORREF face = platform::GetSysColor(platform::COLOR_BTNFACE);
  SetBarColors(face, face);
  // The line colour fills a bar that is neither raised nor lined.
  SetLineColor(face);
  SetBarThickness(kBarThickness);
}
