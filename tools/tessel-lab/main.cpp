// tessel-lab: Tessel's windows one at a time, for looking at them and for
// screenshots, against an album service.
//   tessel-lab [--service URL | --start-service] [--png OUT] COMMAND [ARGS...]
// --service names the album service (default: the reference service of a
// build, http://127.0.0.1:18741); --start-service starts the reference
// service in a temporary data folder (account demo/demo) for the run; --png
// writes a picture of the window as painted and ends instead of showing it
// (it needs no display).
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/display/Display.h"
#include "tools/album-service/testing/AlbumServiceProcess.h"
#include "tools/tessel-lab/LabCommand.h"

namespace {

constexpr char kDefaultService[] = "http://127.0.0.1:18741";

void PrintUsage(FILE* out) {
  std::fputs("usage: tessel-lab [--service URL | --start-service] [--png OUT] COMMAND [ARGS...]\ncommands:\n",
             out);
  for (const tessellab::LabCommand& command : tessellab::Commands())
    std::fprintf(out, "  %-10s %-16s %s\n", command.name, command.arguments, command.summary);
}

}  // namespace

int main(int argc, char** argv) {
  tessellab::LabContext context;
  context.service_url = kDefaultService;
  bool start_service = false;
  bool named_service = false;
  const tessellab::LabCommand* command = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (command != nullptr) {
      // Options after the command's name are the command's own, except the shared --png.
      if (arg == "--png" && has_value) {
        context.png = argv[++i];
      } else {
        context.args.push_back(arg);
      }
    } else if (arg == "--service" && has_value) {
      context.service_url = argv[++i];
      named_service = true;
    } else if (arg == "--start-service") {
      start_service = true;
    } else if (arg == "--png" && has_value) {
      context.png = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      PrintUsage(stdout);
      return 0;
    } else if ((command = tessellab::FindCommand(arg)) == nullptr) {
      std::fprintf(stderr, "tessel-lab: unknown command or option \"%s\"\n", arg.c_str());
      PrintUsage(stderr);
      return 2;
    }
  }
  if (command == nullptr || (start_service && named_service)) {
    if (command != nullptr)
      std::fputs("tessel-lab: --service and --start-service exclude each other\n", stderr);
    PrintUsage(stderr);
    return 2;
  }

  std::unique_ptr<albumservice::testing::AlbumServiceProcess> service;
  if (start_service) {
    try {
      service = std::make_unique<albumservice::testing::AlbumServiceProcess>();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "tessel-lab: the album service did not start: %s\n", e.what());
      return 1;
    }
    context.service_url = service->base_url();
    std::fprintf(stderr, "tessel-lab: album service at %s (account demo, password demo)\n",
                 context.service_url.c_str());
  }

  // NOTE: pictures are made without the display: the windows and controls
  // then paint their own plain pictures, the same on every machine, instead
  // of the toolkit's widgets in the desktop's theme.
  if (context.png.empty()) {
    platform::InstallDisplay();
    if (!platform::StartDisplay()) {
      std::fputs("tessel-lab: cannot open the display (is DISPLAY set?)\n", stderr);
      return 1;
    }
  }
  return command->run(context);
}
