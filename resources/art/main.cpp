// tessel-art: draws Tessel's pictures from the look of Look.h.
//   tessel-art [OUTDIR]     writes every picture (default: resources/pictures of this tree)
//   tessel-art --list       prints number, size, file and role of each picture
//   tessel-art --sheet OUT.png [SCALE]
//                           a contact sheet of every picture on what it is seen on
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "resources/art/Pictures.h"

int main(int argc, char** argv) {
  art::PinFonts(TESSEL_ART_FONTS_CONF);
  if (argc > 1 && std::strcmp(argv[1], "--list") == 0) {
    for (const art::PictureSpec& spec : art::Catalogue()) {
      std::printf("%d\t%dx%d\t%s\t%s\n", spec.number, spec.width, spec.height, spec.file, spec.role);
    }
    return 0;
  }
  if (argc > 2 && std::strcmp(argv[1], "--sheet") == 0) {
    cairo_surface_t* sheet = art::ContactSheet(argc > 3 ? std::atoi(argv[3]) : 1);
    const bool written = art::WritePng(sheet, argv[2]);
    cairo_surface_destroy(sheet);
    if (!written) std::fprintf(stderr, "tessel-art: cannot write %s\n", argv[2]);
    return written ? 0 : 1;
  }
  if (argc > 1 && argv[1][0] == '-') {
    std::fprintf(stderr, "usage: tessel-art [OUTDIR] | --list | --sheet OUT.png [SCALE]\n");
    return 2;
  }
  const std::string out = argc > 1 ? argv[1] : TESSEL_ART_OUT_DIR;
  int failures = 0;
  for (const art::PictureSpec& spec : art::Catalogue()) {
    cairo_surface_t* surface = art::Render(spec);
    const std::string path = out + "/" + spec.file;
    if (!art::WritePng(surface, path)) {
      std::fprintf(stderr, "tessel-art: cannot write %s\n", path.c_str());
      ++failures;
    }
    cairo_surface_destroy(surface);
  }
  return failures == 0 ? 0 : 1;
}
