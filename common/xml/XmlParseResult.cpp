/*
 * Turns an XmlParseResult into the reader's message text, and gives each status a short name.
 * Description builds the text from status, subject and offset, plus other and otherOffset for a
 * mismatched end tag. XmlParseStatusName looks only at the status.
 */
#include "common/xml/XmlParseResult.h"

namespace {

// The suffix shared by every message that names a place: offset 7 gives " at offset 7". Nothing
// here checks for -1, so only the statuses that carry an offset use it.
std::string At(int32_t offset) { return " at offset " + std::to_string(offset); }

// Element names appear in single quotes, as in 'skin'.
std::string Quoted(const std::string& name) { return "'" + name + "'"; }

}  // namespace

std::string XmlParseResult::Description() const {
  switch (status) {
    case XmlParseStatus::kOk:
      return std::string();
    case XmlParseStatus::kEmptyDocument:
      return "Empty document";
    case XmlParseStatus::kTooLarge:
      return "Document too large";
    case XmlParseStatus::kOutOfMemory:
      return "Not enough memory for the document";
    case XmlParseStatus::kNoRoot:
      return "Root element not found";
    case XmlParseStatus::kTooManyElements:
      return "Too many elements";
    case XmlParseStatus::kIncorrect:
      // Example: subject "comment tag" at offset 3 gives "Incorrect comment tag at offset 3".
      return "Incorrect " + subject + At(offset);
    case XmlParseStatus::kUnterminated:
      return subject + At(offset) + " unterminated";
    case XmlParseStatus::kNotEnded:
      return "Element " + Quoted(subject) + At(offset) + " not ended";
    case XmlParseStatus::kSiblingToRoot:
      return "Element " + Quoted(subject) + At(offset) + " is sibling to root";
    case XmlParseStatus::kNoStartTag:
      return "No start tag for end tag " + Quoted(subject) + At(offset);
    case XmlParseStatus::kMismatchedEndTag:
      // Example: "End tag 'a' at offset 7 does not match start tag 'b' at offset 3", where the
      // second name and offset come from other and otherOffset.
      return "End tag " + Quoted(subject) + At(offset) + " does not match start tag " + Quoted(other) +
             At(otherOffset);
    case XmlParseStatus::kFileError:
      // The system's own message stands alone, with no offset.
      return subject;
  }
  // Reached only for a value outside the enumerators, since each of them returns inside the
  // switch.
  return "Unknown XML error";
}

const char* XmlParseStatusName(XmlParseStatus status) {
  switch (status) {
    case XmlParseStatus::kOk:
      return "ok";
    case XmlParseStatus::kEmptyDocument:
      return "empty document";
    case XmlParseStatus::kTooLarge:
      return "too large";
    case XmlParseStatus::kOutOfMemory:
      return "out of memory";
    case XmlParseStatus::kNoRoot:
      return "no root";
    case XmlParseStatus::kTooManyElements:
      return "too many elements";
    case XmlParseStatus::kIncorrect:
      return "incorrect";
    case XmlParseStatus::kUnterminated:
      return "unterminated";
    case XmlParseStatus::kNotEnded:
      return "not ended";
    case XmlParseStatus::kSiblingToRoot:
      return "sibling to root";
    case XmlParseStatus::kNoStartTag:
      return "no start tag";
    case XmlParseStatus::kMismatchedEndTag:
      return "mismatched end tag";
    case XmlParseStatus::kFileError:
      return "file error";
  }
  // As in Description, only a value outside the enumerators gets here.
  return "unknown";
}
