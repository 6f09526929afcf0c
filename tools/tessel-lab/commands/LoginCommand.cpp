// tessel-lab login [--auto]: the login window against the lab's service, as
// the quota panel opens it after a click on Quillon's login button, or with
// --auto as Quillon opens it at start (stored credentials with automatic
// login then log in at once).
#include <cstdio>

#include "control/dialogs/UserLoginWnd.h"
#include "control/session/SessionState.h"
#include "tools/tessel-lab/LabCommand.h"
#include "tools/tessel-lab/LabScreen.h"
#include "tools/tessel-lab/commands/LabDialogView.h"

namespace tessellab {
namespace {

int RunLogin(LabContext& context) {
  int allow_auto_login = 0;
  for (const std::string& arg : context.args) {
    if (arg != "--auto") {
      std::fprintf(stderr, "tessel-lab login: unknown argument %s\n", arg.c_str());
      return 2;
    }
    allow_auto_login = 1;
  }
  LabDialogView view(context.service_url);
  CUserLoginWnd window(&view, nullptr, allow_auto_login);
  const int status = RunDialog(context, window);
  CSessionState& session = view.Session();
  if (session.IsLoggedIn()) {
    std::printf("logged in as %s (uid %s, nickname %s)\n", session.LoginName().c_str(), session.Uid().c_str(),
                session.NickName().c_str());
  } else {
    std::puts("not logged in");
  }
  return status;
}

TESSEL_LAB_COMMAND(kLogin, "login", "[--auto]", "the login window (--auto: as Quillon opens it at start)",
                   RunLogin);

}  // namespace
}  // namespace tessellab
