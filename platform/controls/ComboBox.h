// Drop-down lists (CBS_DROPDOWNLIST): entries with a text and item data, one
// selected. On the screen a GtkComboBoxText stands on the placeholder;
// without a display the entries are kept here. A choice by the user
// notifies the parent with CBN_SELCHANGE; choices by the program do not.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/ControlMessages.h"
#include "platform/controls/NativeControl.h"

namespace platform {

constexpr DWORD CBS_DROPDOWN = 0x0002;
constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
constexpr DWORD CBS_SORT = 0x0100;

constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr LRESULT CB_ERR = -1;
constexpr UINT CBN_SELCHANGE = 1;

// The widget that shows a drop-down list on the screen.
class INativeCombo : public INativeWidget {
 public:
  // The entries or the selection changed in the model: show them.
  virtual void Refresh(const std::vector<std::string>& texts, int selected) = 0;
};

class CComboBox : public CNativeControl {
 public:
  CComboBox();
  ~CComboBox() override;

  int AddString(const std::string& text);
  int InsertString(int index, const std::string& text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const { return static_cast<int>(entries_.size()); }
  int GetCurSel() const { return selected_; }
  int SetCurSel(int index);
  std::string GetLBText(int index) const;
  UINT_PTR GetItemData(int index) const;
  int SetItemData(int index, UINT_PTR data);
  int FindStringExact(int start, const std::string& text) const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The widget reports a choice by the user.
  void UserSelected(int index);

 protected:
  INativeWidget* EnsureNative() override { return Native(); }
  void ReleaseNative() override { native_.reset(); }
  void PaintWithoutWidget(HDC dc, const RECT& client) override;

 private:
  struct Entry {
    std::string text;
    UINT_PTR data = 0;
  };
  void Refresh();
  INativeCombo* Native();

  std::vector<Entry> entries_;
  int selected_ = -1;
  std::unique_ptr<INativeCombo> native_;
};

std::unique_ptr<INativeCombo> CreateNativeCombo(CComboBox* combo);

}  // namespace platform
