// tessel-art: draws Tessel's pictures from the look of Look.h.
//   tessel-art [OUTDIR]     writes every picture (default: resources/pictures of this tree)
//   tessel-art --list       prints number, size, file and role of each picture
#include <cairo.h>

#include <cstdio>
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
  if (argc > 1 && argv[1][0] == '-') {
    std::fprintf(stderr, "usage: tessel-art [OUTDIR] | --list\n");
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
