// tessel-lab new-album [--user NAME --password PASS]: logs in (demo/demo by
// default) and opens the new-album window against the lab's service.
#include <cstdio>

#include "control/dialogs/NewAlbumWnd.h"
#include "control/session/SessionState.h"
#include "tools/tessel-lab/LabCommand.h"
#include "tools/tessel-lab/LabScreen.h"
#include "tools/tessel-lab/commands/LabDialogView.h"

namespace tessellab {
namespace {

// Logs in without a window, then runs the new-album window with its name check sent to the lab's
// service. Exit status 2 for unknown arguments, 1 for a failed login, otherwise RunDialog's
// status.
int RunNewAlbum(LabContext& context) {
  std::string name, password;
  if (!ReadAccount(context.args, &name, &password)) {
    std::fputs("tessel-lab new-album: takes --user NAME and --password PASS\n", stderr);
    return 2;
  }
  LabDialogView view(context.service_url);
  if (!view.LogIn(name, password)) {
    std::fprintf(stderr, "tessel-lab new-album: %s cannot log in at %s\n", name.c_str(),
                 context.service_url.c_str());
    return 1;
  }
  CNewAlbumWnd window(&view, nullptr);
  // The lambda holds `view` by reference; `view` was declared before `window`, so it outlives
  // every check the window can make.
  window.SetNameCheck([&view](std::string_view n, std::string_view d) { return view.CheckAlbumName(n, d); });
  const int status = RunDialog(context, window);
  // A non-empty last album name in the session is taken as a created album. It is printed after
  // the dialog ends, even when RunDialog failed.
  if (!view.Session().LastAlbumName().empty()) {
    std::printf("created album \"%s\"\n", view.Session().LastAlbumName().c_str());
  }
  return status;
}

// Registers the "new-album" subcommand while statics are initialised, before main runs.
TESSEL_LAB_COMMAND(kNewAlbum, "new-album", "[--user NAME --password PASS]", "the new-album window", RunNewAlbum);

}  // namespace
}  // namespace tessellab
