// Fits a picture onto a canvas while it is being decoded, as ShrinkOntoCanvas
// fits a whole picture (bilinear, one factor for both sides, centred), but
// holding only two rows. A decoder that can shrink while it decodes (JPEG in
// its DCT) is asked for the largest reduction that still leaves at least
// twice the fitted size; the canvas and the fitted size come from the full
// size either way. Thumbnails of large photographs are made this way.
#pragma once

#include <functional>
#include <vector>

#include "codec/Picture.h"
#include "codec/Resample.h"
#include "codec/RowSink.h"

class ShrinkingRowSink : public RowSink {
 public:
  // Chooses the canvas size from the decoded picture's size.
  using CanvasFit = std::function<void(int width, int height, int& canvas_width, int& canvas_height)>;

  ShrinkingRowSink(CanvasFit fit, CanvasColour colour);

  int ShrinkFactor(int width, int height) override;
  bool Begin(int width, int height) override;
  uint8_t* RowBuffer(int y) override;
  void RowDone(int y) override;

  // The finished canvas (valid once every row was delivered).
  Picture& Result() { return canvas_; }
  // True when every row of the picture was delivered.
  bool Complete() const { return rows_done_ == delivered_height_ && delivered_height_ > 0; }

 private:
  // Asks fit for the canvas of a full_width × full_height picture, once.
  void Plan(int full_width, int full_height);

  CanvasFit fit_;
  CanvasColour colour_;
  Picture canvas_;
  bool planned_ = false;
  int canvas_width_ = 0;
  int canvas_height_ = 0;
  int fitted_width_ = 0;  // the picture's size on the canvas
  int fitted_height_ = 0;
  int delivered_height_ = 0;
  int rows_done_ = 0;
  int left_ = 0;  // where the fitted picture sits on the canvas
  int top_ = 0;
  bool shrinking_ = false;
  std::vector<resample::LinearTap> columns_;
  std::vector<resample::LinearTap> rows_;
  int next_output_row_ = 0;
  std::vector<uint8_t> previous_;  // delivered row y - 1
  std::vector<uint8_t> current_;   // delivered row y
};
