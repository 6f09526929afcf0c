// tessel-lab album [--user NAME --password PASS]: logs in (demo/demo by
// default) and opens the album window against the lab's service; the choice
// made with Upload is printed.
#include <cstdio>

#include "control/dialogs/NewAlbumWnd.h"
#include "control/dialogs/UploadAlbumWnd.h"
#include "tools/tessel-lab/LabCommand.h"
#include "tools/tessel-lab/LabScreen.h"
#include "tools/tessel-lab/commands/LabDialogView.h"

namespace tessellab {
namespace {

int RunAlbum(LabContext& context) {
  std::string name, password;
  if (!ReadAccount(context.args, &name, &password)) {
    std::fputs("tessel-lab album: takes --user NAME and --password PASS\n", stderr);
    return 2;
  }
  LabDialogView view(context.service_url);
  if (!view.LogIn(name, password)) {
    std::fprintf(stderr, "tessel-lab album: %s cannot log in at %s\n", name.c_str(), context.service_url.c_str());
    return 1;
  }
  CUploadAlbumWnd window(&view, nullptr);
  window.SetTagKeywordCheck([&view](std::string_view trimmed) { return view.CheckTags(trimmed); });
  window.SetNewAlbumOpener([&view](CUploadAlbumWnd& owner) {
    CNewAlbumWnd create(&view, owner.m_hWnd);
    create.SetNameCheck([&view](std::string_view n, std::string_view d) { return view.CheckAlbumName(n, d); });
    create.RunModal();
  });
  return RunDialog(context, window);
}

TESSEL_LAB_COMMAND(kAlbum, "album", "[--user NAME --password PASS]", "the album and tags window", RunAlbum);

}  // namespace
}  // namespace tessellab
