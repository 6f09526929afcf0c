/*
 * Fits decoded rows onto a canvas filled with one colour, centred, as they arrive. Plan asks the
 * fit callback for the canvas size from the full picture size and, when the picture is larger,
 * works out the fitted size. ShrinkFactor plans and picks a decoder reduction. Begin creates and
 * fills the canvas and builds the linear taps for the size actually delivered. RowDone copies each
 * row straight in, or blends it with the row before it, which is held in previous_ after every
 * swap.
 */
#include "codec/ShrinkingRowSink.h"

#include <cstring>
#include <utility>

ShrinkingRowSink::ShrinkingRowSink(CanvasFit fit, CanvasColour colour)
    : fit_(std::move(fit)), colour_(colour) {}

void ShrinkingRowSink::Plan(int full_width, int full_height) {
  planned_ = true;
  fit_(full_width, full_height, canvas_width_, canvas_height_);
  fitted_width_ = full_width, fitted_height_ = full_height;
  // Shrinking is on when either side is over the canvas: a 50 × 40 picture on a 50 × 40 canvas is
  // copied, while a 4000 × 3000 picture on 83 × 62 is shrunk.
  shrinking_ = full_width > canvas_width_ || full_height > canvas_height_;
  // A canvas with a side of zero or less leaves the fitted size at the full size; Begin refuses
  // it.
  if (shrinking_ && canvas_width_ > 0 && canvas_height_ > 0)
    resample::ShrunkSize(full_width, full_height, canvas_width_, canvas_height_, fitted_width_,
                         fitted_height_);
}

int ShrinkingRowSink::ShrinkFactor(int width, int height) {
  Plan(width, height);
  if (!shrinking_) return 1;
  // libjpeg rounds a shrunk side up.
  auto leaves_twice = [&](int factor) {
    // With a fitted size of 80 × 60, a 4000 × 3000 picture at factor 8 delivers 500 × 375, at
    // least 160 × 120, so 8 is taken.
    return (width + factor - 1) / factor >= 2 * fitted_width_ &&
           (height + factor - 1) / factor >= 2 * fitted_height_;
  };
  // The largest factor is tried first, so the first one that passes is the greatest reduction
  // allowed.
  for (int factor : {8, 4, 2})
    if (leaves_twice(factor)) return factor;
  return 1;
}

bool ShrinkingRowSink::Begin(int width, int height) {
  // Decoders that never ask for a shrink factor reach here unplanned, so the delivered size is
  // used as the full size.
  if (!planned_) Plan(width, height);
  // Every canvas pixel gets the colour first, so the margins around the centred picture keep it.
  if (canvas_width_ <= 0 || canvas_height_ <= 0 || !canvas_.Create(canvas_width_, canvas_height_, 24))
    return false;
  for (int y = 0; y < canvas_height_; ++y) {
    uint8_t* row = canvas_.Row(y);
    for (int x = 0; x < canvas_width_; ++x)
      row[x * 3] = colour_.blue, row[x * 3 + 1] = colour_.green, row[x * 3 + 2] = colour_.red;
  }
  delivered_height_ = height;
  // A picture that needs no shrinking is never delivered shrunk.
  if (!shrinking_ && (width != fitted_width_ || height != fitted_height_)) return false;
  if (shrinking_) {
    // Taps are built from the delivered size, which may already be reduced by the decoder, to the
    // fitted size.
    columns_ = resample::LinearTaps(width, fitted_width_);
    rows_ = resample::LinearTaps(height, fitted_height_);
  }
  // Centred with the remainder going right and down: a canvas 83 wide with a fitted width of 80
  // gives left 1.
  left_ = (canvas_width_ - fitted_width_) / 2;
  top_ = (canvas_height_ - fitted_height_) / 2;
  previous_.assign(static_cast<size_t>(width) * 3, 0);
  current_.assign(static_cast<size_t>(width) * 3, 0);
  return true;
}

// Every row is written into current_, whatever y is, because RowDone uses it before the next row
// is asked for.
uint8_t* ShrinkingRowSink::RowBuffer(int) { return current_.data(); }

void ShrinkingRowSink::RowDone(int y) {
  // Complete compares this count with the delivered height.
  rows_done_ = y + 1;
  if (!shrinking_) {
    std::memcpy(canvas_.Row(top_ + y) + left_ * 3, current_.data(), current_.size());
    return;
  }
  // Every output row whose lower source row is this one can be made now: its
  // upper source row is this one or the one before.
  while (next_output_row_ < fitted_height_ && rows_[next_output_row_].second == y) {
    const resample::LinearTap& tap = rows_[next_output_row_];
    // A tap whose two source rows are the same blends this row with itself.
    const uint8_t* upper = tap.first == y ? current_.data() : previous_.data();
    resample::BilinearRow(upper, current_.data(), tap.weight, columns_, 3,
                          canvas_.Row(top_ + next_output_row_) + left_ * 3);
    ++next_output_row_;
  }
  // This row becomes previous_; the old previous_ buffer is reused and overwritten by the next
  // row.
  previous_.swap(current_);
}
