/*
 * Byte-level text helpers for requests and answers. They cover percent decoding and encoding, GBK
 * and UTF-8 conversion through the platform's code page functions, a UTF-8 well-formedness check,
 * escaping of five markup characters, and ASCII-only trimming and lower-casing. None of them keeps
 * state. The ASCII helpers leave bytes from 0x80 upward as they are, so GBK or UTF-8 text passes
 * through them unchanged.
 */
#include "tools/album-service/TextCodec.h"

#include "platform/system/CodePage.h"

namespace albumservice {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// A "%" not followed by two hex digits is copied as is, so "50%" and "%zz" stay unchanged. Decoded
// bytes are not checked against any encoding. With plus_is_space, "a+b" becomes "a b"; without it
// the "+" stays.
std::string PercentDecode(std::string_view text, bool plus_is_space) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+' && plus_is_space) {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      // For "%E6" this gives 14*16+6 = 230, the byte 0xE6.
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Letters, digits and the nine characters !$()*,-._ stay. Every other byte, space and "/"
// included, becomes % and two upper-case hex digits, so "a b/" gives "a%20b%2F".
std::string UrlEncode(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    unsigned char b = static_cast<unsigned char>(c);
    bool keep = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
    if (!keep) {
      for (char safe : std::string_view("!$()*,-._")) keep = keep || c == safe;
    }
    if (keep) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 15]);
    }
  }
  return out;
}

// The client's own conversion, so that both ends replace what has no form alike.
std::string GbkToUtf8(std::string_view gbk) { return platform::GbkToUtf8(gbk); }

std::string Utf8ToGbk(std::string_view utf8) { return platform::Utf8ToGbk(utf8); }

bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    size_t continuation = 0;
    // The lead byte sets the number of continuation bytes: 0xC2–0xDF one, 0xE0–0xEF two, 0xF0–0xF4
    // three. Bytes 0x80–0xC1 and 0xF5–0xFF cannot start a character and fail.
    if (b < 0x80)
      continuation = 0;
    else if (b >= 0xC2 && b <= 0xDF)
      continuation = 1;
    else if (b >= 0xE0 && b <= 0xEF)
      continuation = 2;
    else if (b >= 0xF0 && b <= 0xF4)
      continuation = 3;
    else
      return false;
    // A sequence cut short by the end of the text fails. For the two bytes E6 97, i + 2 = 2
    // reaches the size 2.
    if (i + continuation >= text.size() && continuation > 0) return false;
    for (size_t k = 1; k <= continuation; ++k) {
      // Each continuation byte must have 10 as its top two bits.
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += continuation + 1;
  }
  return true;
}

std::string EscapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string Trim(std::string_view text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  // Only space, tab, CR and LF count as blank, and text of blanks only gives an empty string.
  if (begin == std::string_view::npos) return std::string();
  size_t end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Only A–Z change, so multi-byte characters keep their bytes.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace albumservice
