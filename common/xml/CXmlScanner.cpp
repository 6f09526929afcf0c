/*
 * Classifies one XML node at a time for CXmlReader: Scan looks at the byte at an offset and hands
 * markup to ScanMarkup, which dispatches to the start tag, end tag, declaration, CDATA, comment,
 * processing instruction or doctype scanners, while other bytes become text or whitespace. Each
 * scanner fills the node's kind, start and length, so the caller continues at start + length.
 * Scanning relies on a NUL byte at doc_[length_]; faults are stored in error_ and signalled by
 * returning kError. NextToken separately splits a tag's inside into names, delimiters and quoted
 * values.
 */
#include "common/xml/CXmlScanner.h"

#include <cstring>

#include "common/xml/XmlCharClass.h"

using xmlchar::Is;

XmlNodeKind CXmlScanner::Scan(int32_t pos, XmlNode* node) {
  node->empty_element = false;
  node->name_start = node->name_length = 0;
  // doc_[length_] is NUL, so reaching the end yields an empty end-of-document node at pos.
  char c = doc_[pos];
  if (c == '\0') {
    node->kind = XmlNodeKind::kEndOfDocument;
    node->start = pos;
    node->length = 0;
    return node->kind;
  }
  if (c == '<') return ScanMarkup(pos, node, false);
  if (Is(c, xmlchar::kBlank)) {
    int32_t p = pos + 1;
    while (Is(doc_[p], xmlchar::kBlank)) ++p;
    if (doc_[p] == '<') return Finish(node, XmlNodeKind::kWhitespace, pos, p);
    // Something other than a blank came first: the run is text after all.
  }
  return ScanText(pos, node);
}

XmlNodeKind CXmlScanner::ScanText(int32_t pos, XmlNode* node) {
  // Text runs to the next '<' or to the end of the document.
  const void* lt = std::memchr(doc_ + pos, '<', static_cast<size_t>(length_ - pos));
  int32_t end = lt ? static_cast<int32_t>(static_cast<const char*>(lt) - doc_) : length_;
  return Finish(node, XmlNodeKind::kText, pos, end);
}

XmlNodeKind CXmlScanner::Finish(XmlNode* node, XmlNodeKind kind, int32_t start, int32_t end) {
  node->kind = kind;
  node->start = start;
  node->length = end - start;
  return kind;
}

XmlNodeKind CXmlScanner::ScanMarkup(int32_t pos, XmlNode* node, bool inside_doctype) {
  // The byte after '<' chooses the kind of markup.
  char c = doc_[pos + 1];
  if (c == '!') return ScanDeclaration(pos, node, inside_doctype);
  if (c == '/') return ScanEndTag(pos, node);
  if (c == '?')
    return ScanDelimited(pos, node, XmlNodeKind::kProcessingInstruction, "?>", "Processing instruction");
  if (Is(c, xmlchar::kNameStart)) return ScanStartTag(pos, node);
  return Incorrect("tag name character", pos);
}

XmlNodeKind CXmlScanner::ScanStartTag(int32_t pos, XmlNode* node) {
  int32_t p = pos + 1;
  while (!Is(doc_[p], xmlchar::kTagNameEnd)) ++p;
  node->name_start = pos + 1;
  node->name_length = p - (pos + 1);
  // Walk to the closing '>', stepping over quoted values as a whole.
  for (;;) {
    while (!Is(doc_[p], xmlchar::kTagStop)) ++p;
    char c = doc_[p];
    if (c == '>') break;
    if (c == '\0') return Unterminated("Element tag", pos);
    // Any other stop byte is taken as an opening quote and the walk jumps past its matching byte,
    // so a '>' inside a quoted value does not end the tag; an unmatched one leaves the tag
    // unterminated.
    const void* close = std::memchr(doc_ + p + 1, c, static_cast<size_t>(length_ - p - 1));
    if (!close) return Unterminated("Element tag", pos);
    p = static_cast<int32_t>(static_cast<const char*>(close) - doc_) + 1;
  }
  // "<br/>" is empty because the byte before its '>' is '/'.
  node->empty_element = doc_[p - 1] == '/';
  return Finish(node, XmlNodeKind::kStartTag, pos, p + 1);
}

XmlNodeKind CXmlScanner::ScanEndTag(int32_t pos, XmlNode* node) {
  int32_t p = pos + 2;
  while (!Is(doc_[p], xmlchar::kTagNameEnd)) ++p;
  node->name_start = pos + 2;
  node->name_length = p - (pos + 2);
  // The end tag runs to the next '>', whatever lies between the name and it.
  const void* gt = std::memchr(doc_ + p, '>', static_cast<size_t>(length_ - p));
  if (!gt) return Unterminated("Element end tag", pos);
  int32_t end = static_cast<int32_t>(static_cast<const char*>(gt) - doc_) + 1;
  return Finish(node, XmlNodeKind::kEndTag, pos, end);
}

XmlNodeKind CXmlScanner::ScanDeclaration(int32_t pos, XmlNode* node, bool inside_doctype) {
  char c = doc_[pos + 2];
  if (c == '-') {
    if (doc_[pos + 3] != '-') return Incorrect("comment tag", pos);
    return ScanDelimited(pos, node, XmlNodeKind::kComment, "-->", "Comment");
  }
  if (c == '[') {
    // Only the 'C' after "<![" is checked; the section then runs to the first "]]>".
    if (doc_[pos + 3] != 'C') return Incorrect("tag", pos);
    return ScanDelimited(pos, node, XmlNodeKind::kCData, "]]>", "CDATA Section");
  }
  // NOTE: a document type declaration inside another one is read as a plain
  // markup declaration, so hostile nesting cannot recurse without bound.
  if (c == 'D' && !inside_doctype) return ScanDoctype(pos, node);
  if (c == 'D' || c == 'E' || c == 'A' || c == 'N')
    return ScanDelimited(pos, node, XmlNodeKind::kDoctype, ">", "tag");
  return Incorrect("! tag", pos);
}

// Ends at the first '>' whose preceding bytes complete the delimiter, all of
// them lying after the node's first byte.
XmlNodeKind CXmlScanner::ScanDelimited(int32_t pos, XmlNode* node, XmlNodeKind kind, const char* delimiter,
                                       const char* what) {
  // before is the number of delimiter bytes ahead of '>', 2 for "-->". In "<!--a>b-->" the '>' at
  // offset 5 follows "-a" and is passed over; the one at 9 follows "--", giving a 10-byte node.
  const int32_t before = static_cast<int32_t>(std::strlen(delimiter)) - 1;
  int32_t p = pos + 1;
  for (;;) {
    const void* gt = std::memchr(doc_ + p, '>', static_cast<size_t>(length_ - p));
    if (!gt) return Unterminated(what, pos);
    int32_t q = static_cast<int32_t>(static_cast<const char*>(gt) - doc_);
    if (q - before > pos && std::memcmp(doc_ + q - before, delimiter, static_cast<size_t>(before)) == 0)
      return Finish(node, kind, pos, q + 1);
    p = q + 1;
  }
}

XmlNodeKind CXmlScanner::ScanDoctype(int32_t pos, XmlNode* node) {
  int32_t p = pos + 2;
  for (;;) {
    char c = doc_[p];
    // Bytes other than '<' are skipped until the closing '>'; a NUL means the doctype never
    // closed.
    if (c == '\0') return Unterminated("Doctype", pos);
    if (c == '>') return Finish(node, XmlNodeKind::kDoctype, pos, p + 1);
    if (c != '<') {
      ++p;
      continue;
    }
    // A nested declaration, comment or processing instruction is skipped whole.
    XmlNode inner;
    if (ScanMarkup(p, &inner, true) == XmlNodeKind::kError) {
      // An unterminated inner node is reported as an unterminated doctype at the doctype's own
      // start; other errors keep the inner node's message.
      if (error_.status == XmlParseStatus::kUnterminated) return Unterminated("Doctype", pos);
      return XmlNodeKind::kError;
    }
    p = inner.start + inner.length;
  }
}

XmlNodeKind CXmlScanner::Incorrect(const char* what, int32_t offset) {
  return Failure(XmlParseStatus::kIncorrect, what, offset);
}

XmlNodeKind CXmlScanner::Unterminated(const char* what, int32_t offset) {
  return Failure(XmlParseStatus::kUnterminated, what, offset);
}

XmlNodeKind CXmlScanner::Failure(XmlParseStatus status, const char* what, int32_t offset) {
  // The caller sees only kError and reads the details through Error().
  error_ = XmlParseResult{status, offset, what, std::string(), -1};
  return XmlNodeKind::kError;
}

XmlToken CXmlScanner::NextToken(int32_t pos) const {
  XmlToken token;
  while (Is(doc_[pos], xmlchar::kBlank)) ++pos;
  // Leading blanks are skipped; a NUL there gives an at_end token.
  char c = doc_[pos];
  token.start = pos;
  if (c == '\0') {
    token.at_end = true;
    token.next = pos;
    return token;
  }
  // A quoted token spans the bytes between the quotes; without a closing quote it runs to the
  // document's end and next points there.
  if (c == '"' || c == '\'') {
    token.quoted = true;
    token.start = pos + 1;
    const void* close = std::memchr(doc_ + pos + 1, c, static_cast<size_t>(length_ - pos - 1));
    int32_t end = close ? static_cast<int32_t>(static_cast<const char*>(close) - doc_) : length_;
    token.length = end - token.start;
    token.next = close ? end + 1 : end;
    return token;
  }
  int32_t p = pos;
  while (!Is(doc_[p], xmlchar::kTokenEnd)) ++p;
  // A token that would be empty is the delimiter byte itself.
  if (p == pos) ++p;
  token.length = p - pos;
  token.next = p;
  return token;
}
