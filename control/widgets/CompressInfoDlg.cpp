/*
 * Builds the keep-original question dialog from a template made in code rather than loaded from a
 * resource. During creation, the link control is swapped for a clickable link aimed at the help
 * address. The background is painted with an information icon.
 */
#include "control/widgets/CompressInfoDlg.h"

#include "control/session/AlbumEndpoints.h"
#include "control/widgets/StaticLink.h"
#include "platform/draw/SystemIcons.h"

using namespace platform;

namespace {

// Where the information icon sits, in pixels below the title bar.
constexpr int kIconLeft = 10;
constexpr int kIconTop = 10;

}  // namespace

CCompressInfoDlg::CCompressInfoDlg(HWND owner)
    : CDialog(Template(), owner), helpAddress_(album_endpoints::HelpEndpoint()) {}

DialogTemplate CCompressInfoDlg::Template() {
  DialogTemplate dialog;
  dialog.title = "提示";
  dialog.width = 222;
  dialog.height = 66;
  // Dialog units: the text and the link beside the icon, the answers at the bottom right.
  dialog.items = {
      {DialogControl::kStatic, "若选择保留原图，您的部分图片可能无法上传，您确定要这样做吗？", kTextId,
       SS_LEFT | SS_NOPREFIX, 42, 9, 172, 18},
      {DialogControl::kStatic, "查看详情>>", kLinkId, SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 42, 30, 48, 9},
      {DialogControl::kButton, "是(&Y)", static_cast<UINT>(kResultYes),
       BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 110, 46, 50, 14},
      {DialogControl::kButton, "否(&N)", static_cast<UINT>(kResultNo), BS_PUSHBUTTON | WS_TABSTOP, 164, 46,
       50, 14},
  };
  return dialog;
}

std::unique_ptr<CWnd> CCompressInfoDlg::CreateControl(const DialogItem& item, DWORD style,
                                                      const RECT& place) {
  // Every control except the link is built the default way.
  if (item.id != kLinkId) return CDialog::CreateControl(item, style, place);
  auto link = std::make_unique<CStaticLink>();
  // A link that fails to create is returned as null.
  if (!link->Create(item.text, style, place, m_hWnd, item.id)) return nullptr;
  // The link takes the help address as it stands when the control is created.
  link->SetLink(helpAddress_);
  return link;
}

void CCompressInfoDlg::PaintBackground(HDC dc, const RECT& client) {
  // The base background is painted first, so the icon is drawn on top of it.
  CDialog::PaintBackground(dc, client);
  // kTitleHeight is added because kIconTop counts from the title bar's bottom. If the icon fails
  // to load, nothing is drawn.
  if (HICON icon = LoadSystemIcon(IDI_INFORMATION)) DrawIcon(dc, kIconLeft, kTitleHeight + kIconTop, icon);
}
