// The question asked when the user turns keep-original on while some queued
// pictures could not then be uploaded: "是(&Y)" ends it with 1, "否(&N)",
// Esc and the close box with 2. Its link opens the service's help page and
// leaves the question open.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/Dialog.h"

class CCompressInfoDlg : public platform::CDialog {
 public:
  // The dialog's resource number and the ids of its controls.
  static constexpr UINT IDD = 103;
  static constexpr UINT kLinkId = 206;
  static constexpr UINT kTextId = 0xFFFF;
  static constexpr int kResultYes = 1;
  static constexpr int kResultNo = 2;

  explicit CCompressInfoDlg(HWND owner);

  // The dialog as its resource describes it.
  static platform::DialogTemplate Template();
  // The address the link opens (the service's help page unless replaced).
  const std::string& HelpAddress() const { return helpAddress_; }
  void SetHelpAddress(std::string address) { helpAddress_ = std::move(address); }

 protected:
  std::unique_ptr<platform::CWnd> CreateControl(const platform::DialogItem& item, DWORD style,
                                                const platform::RECT& place) override;
  void PaintBackground(platform::HDC dc, const platform::RECT& client) override;

 private:
  std::string helpAddress_;
};
