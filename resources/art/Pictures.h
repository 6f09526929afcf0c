// The catalogue of Tessel's pictures: every PNG resource the windows name, with
// its number, file name, size and the function that draws it. tessel-art
// writes them under resources/pictures/; the art tests draw them again and
// compare with what is committed there.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace art {

// What a picture is seen on, for the contact sheet.
enum class Backdrop { kDialog, kPanel, kPhoto, kDesktop };

struct PictureSpec {
  int number;           // resource number
  const char* file;     // file name below resources/pictures/
  int width, height;    // size in pixels
  bool opaque;          // written without alpha (window backgrounds, the field frame)
  const char* role;     // what it is, for the listing
  void (*draw)(cairo_t* cr, int width, int height);
  Backdrop backdrop;
};

const std::vector<PictureSpec>& Catalogue();
const PictureSpec* FindPicture(int number);

// Points fontconfig at the pinned fonts (the drawing tests' configuration)
// before the first text is laid out, so that every machine draws the same
// pixels. Call once, before Render.
void PinFonts(const std::string& fonts_conf);

// Draws one picture into a new image surface (ARGB32, or RGB24 when opaque);
// the caller destroys it.
cairo_surface_t* Render(const PictureSpec& spec);

// Writes a rendered picture as PNG; false when the file cannot be written.
bool WritePng(cairo_surface_t* surface, const std::string& path);

// A contact sheet of every picture at `scale` (whole pixels, no smoothing),
// each on what it is seen on, the window backgrounds with their key cut away.
cairo_surface_t* ContactSheet(int scale);

}  // namespace art
