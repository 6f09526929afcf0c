// The outcome of parsing a document: a status, the byte offset the fault lies
// at and what it concerns, so that callers decide on the status and never
// search a message for a word. Description() gives the reader's message text.
#pragma once

#include <cstdint>
#include <string>

enum class XmlParseStatus : int {
  kOk = 0,
  kEmptyDocument,     // "Empty document"
  kTooLarge,          // "Document too large"
  kOutOfMemory,       // "Not enough memory for the document"
  kNoRoot,            // "Root element not found"
  kTooManyElements,   // "Too many elements"
  kIncorrect,         // "Incorrect <subject> at offset N": a byte that cannot begin that markup
  kUnterminated,      // "<subject> at offset N unterminated": markup the document ends inside
  kNotEnded,          // "Element '<subject>' at offset N not ended"
  kSiblingToRoot,     // "Element '<subject>' at offset N is sibling to root"
  kNoStartTag,        // "No start tag for end tag '<subject>' at offset N"
  kMismatchedEndTag,  // "End tag '<subject>' at offset N does not match start tag '<other>' at offset M"
  kFileError,         // the file could not be read; subject holds the system's message
};

struct XmlParseResult {
  XmlParseStatus status = XmlParseStatus::kOk;
  // The offset the message names (-1 when it names none).
  int32_t offset = -1;
  // The kind of markup or the element name the fault concerns.
  std::string subject;
  // For a mismatched end tag: the open start tag's name and offset.
  std::string other;
  int32_t otherOffset = -1;

  bool ok() const { return status == XmlParseStatus::kOk; }
  // The message of the fault ("" for success).
  std::string Description() const;
};

// A short English name of a status, for traces and test output.
const char* XmlParseStatusName(XmlParseStatus status);
