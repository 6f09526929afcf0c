// Message boxes drawn with our controls: a title, a text, an icon and the
// buttons OK, OK/Cancel or Yes/No with the product's captions, modal to
// their owner. The answer is the pressed button's id.
#pragma once

#include <functional>
#include <string>

#include "platform/controls/ControlMessages.h"

namespace platform {

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONMASK = 0xF0;

constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows the box and waits for the answer: IDOK, IDCANCEL, IDYES or IDNO
// (Esc and the close box give IDCANCEL, or IDNO for a Yes/No box).
int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);

// Tests and tools may answer boxes instead of a person: while set, every
// MessageBox calls it (with the box's window made and shown) and the box
// runs its loop as usual; null restores the default.
using MessageBoxObserver = std::function<void(HWND box, const std::string& text, UINT type)>;
void SetMessageBoxObserver(MessageBoxObserver observer);

}  // namespace platform
