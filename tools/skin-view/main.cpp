// skin-view: loads a skin document into a host window and shows it.
//   skin-view LOCATION [--module LIB] [--size W,H] [--png OUT] [--dump] [--events SCRIPT]
// LOCATION is a file, a path inside a .jqp package, or "res://ID|TYPE" of the
// library named by --module. --dump prints the document's debug dump,
// --events plays a mouse script through the window's message handling and
// prints the commands, system commands and element events it causes, --png
// writes what the window painted; these three need no display. With none of
// them the window opens on the screen.
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/window/Messaging.h"
#include "platform/window/WindowState.h"
#include "skin/SkinLoader.h"
#include "tools/skin-view/EventScript.h"
#include "tools/skin-view/SkinViewWindow.h"

namespace {

constexpr char kUsage[] =
    "usage: skin-view LOCATION [--module LIB] [--size W,H] [--png OUT] [--dump] [--events SCRIPT]\n";

struct Options {
  std::string location;
  const char* module = nullptr;
  bool sized = false;
  int width = 0;
  int height = 0;
  const char* png = nullptr;
  bool dump = false;
  const char* events = nullptr;
};

// False (with a message) for arguments that are not understood.
bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--module" && has_value) {
      options->module = argv[++i];
    } else if (arg == "--size" && has_value) {
      options->sized = skinview::ParsePair(argv[++i], &options->width, &options->height) && options->width > 0 &&
                       options->height > 0;
      if (!options->sized) {
        std::fprintf(stderr, "skin-view: --size wants W,H with positive numbers\n");
        return false;
      }
    } else if (arg == "--png" && has_value) {
      options->png = argv[++i];
    } else if (arg == "--dump") {
      options->dump = true;
    } else if (arg == "--events" && has_value) {
      options->events = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && options->location.empty()) {
      options->location = arg;
    } else {
      std::fprintf(stderr, "skin-view: unexpected argument \"%s\"\n", arg.c_str());
      return false;
    }
  }
  if (options->location.empty()) std::fprintf(stderr, "skin-view: no skin location given\n");
  return !options->location.empty();
}

// Loads the library and makes res:// locations name its resources.
bool UseModule(const char* path) {
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "skin-view: cannot load %s: %s\n", path, dlerror());
    return false;
  }
  // The library's dynamic section is an address inside it, whatever it exports.
  link_map* map = nullptr;
  if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
    std::fprintf(stderr, "skin-view: cannot locate %s in memory\n", path);
    return false;
  }
  VELL::SetResourceModule(map->l_ld);
  return true;
}

int RunWithoutDisplay(skinview::SkinViewWindow& window, const Options& options) {
  if (options.dump) {
    const std::string dump = window.GetDocument()->Dump();
    std::fwrite(dump.data(), 1, dump.size(), stdout);
    std::fflush(stdout);
  }
  if (options.events) {
    std::vector<skinview::ScriptStep> steps;
    std::string error;
    if (!skinview::ParseEventScript(options.events, &steps, &error)) {
      std::fprintf(stderr, "skin-view: --events: %s\n", error.c_str());
      return 2;
    }
    for (const skinview::ScriptStep& step : steps) {
      if (!window.IsWindow()) break;
      window.Play(step);
    }
  }
  if (options.png) {
    std::string error;
    if (!window.IsWindow() || !skinview::WriteWindowPng(window.m_hWnd, options.png, &error)) {
      std::fprintf(stderr, "skin-view: cannot write %s: %s\n", options.png,
                   window.IsWindow() ? error.c_str() : "the window is gone");
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (options.module && !UseModule(options.module)) return 1;
  const bool on_screen = !options.dump && !options.events && !options.png;
  if (on_screen) platform::InstallDisplay();
  skinview::SkinViewWindow window(stdout, on_screen);
  if (!window.Create(options.location, 0, WS_POPUP, nullptr)) {
    std::fprintf(stderr, "skin-view: cannot open %s: %s\n", options.location.c_str(),
                 window.LoadError().empty() ? "the window could not be made" : window.LoadError().c_str());
    return 1;
  }
  if (options.sized) window.Resize(options.width, options.height);
  if (!on_screen) return RunWithoutDisplay(window, options);
  if (!platform::StartDisplay()) {
    std::fprintf(stderr, "skin-view: no display (is DISPLAY set?)\n");
    return 1;
  }
  platform::ShowWindow(window.m_hWnd, SW_SHOW);
  return platform::RunMessageLoop();
}
