/*
 * Checks one picture file before it is sent and turns the result into a script code, a user text
 * and a MIME type. CheckPictureFile runs its checks in a fixed order and returns the first problem
 * it finds, so a missing file is reported as missing and never as a wrong type. The
 * extension-keyed signature table is shared: CheckPictureFile compares the file's first bytes with
 * its entry, and PictureMimeType reads the MIME type from the same entry.
 */
#include "tools/tessel-upload/PictureChecks.h"

#include <filesystem>
#include <fstream>
#include <string_view>

#include "control/browse/FolderListing.h"
#include "tools/tessel-upload/Texts.h"

namespace tessel_upload {
namespace {

namespace fs = std::filesystem;

// The first bytes of each type; TGA has no signature and passes.
struct Signature {
  std::string_view extension;
  // The leading bytes the file must start with; StartsWith reads exactly this many bytes.
  std::string_view bytes;
  std::string_view mime;
};

constexpr Signature kSignatures[] = {
    {".jpg", "\xFF\xD8\xFF", "image/jpeg"},
    {".jpeg", "\xFF\xD8\xFF", "image/jpeg"},
    {".png", "\x89PNG", "image/png"},
    {".gif", "GIF8", "image/gif"},
    {".bmp", "BM", "image/bmp"},
    {".psd", "8BPS", "image/vnd.adobe.photoshop"},
    {".pcx", "\x0A", "image/x-pcx"},
    {".tga", "", "image/x-tga"},
};

// Linear search in which the first entry whose extension equals LowerExtension's result wins;
// nullptr means the extension is not in the table.
const Signature* SignatureOf(const std::string& path) {
  std::string extension = folder_browse::LowerExtension(path);
  for (const Signature& signature : kSignatures) {
    if (signature.extension == extension) return &signature;
  }
  return nullptr;
}

// A file shorter than the signature fails the read and counts as a mismatch, as does a file that
// cannot be opened.
bool StartsWith(const std::string& path, std::string_view bytes) {
  std::ifstream file(path, std::ios::binary);
  std::string head(bytes.size(), '\0');
  if (!file.read(head.data(), static_cast<std::streamsize>(head.size()))) return false;
  return head == bytes;
}

}  // namespace

FileProblem CheckPictureFile(const std::string& path, bool keepOriginal) {
  std::error_code error;
  fs::file_status status = fs::status(path, error);
  if (!fs::exists(status)) return FileProblem::kMissing;
  if (!fs::is_regular_file(status)) return FileProblem::kNotAFile;
  uint64_t size = fs::file_size(path, error);
  // file_size's error is tested together with an open attempt, so a file that exists but cannot be
  // opened is kUnreadable rather than kEmpty or something later.
  if (error || !std::ifstream(path, std::ios::binary)) return FileProblem::kUnreadable;
  // Emptiness comes before the type and size tests, so a zero-byte file with a picture name
  // reports kEmpty.
  if (size == 0) return FileProblem::kEmpty;
  // Both the accepted extensions and the size limit come from the folder-browse rules and depend
  // on keepOriginal; the size test gets the size measured above.
  if (!folder_browse::IsAcceptedExtension(path, keepOriginal)) return FileProblem::kWrongType;
  if (!folder_browse::IsListedPicture(path, size, keepOriginal)) return FileProblem::kTooLarge;
  const Signature* signature = SignatureOf(path);
  // An extension the browse rules accept but the table lacks has no signature and is reported as
  // kNotAPicture.
  if (!signature || !StartsWith(path, signature->bytes)) return FileProblem::kNotAPicture;
  return FileProblem::kUsable;
}

const char* FileProblemCode(FileProblem problem) {
  switch (problem) {
    case FileProblem::kUsable:
      return "ok";
    case FileProblem::kMissing:
      return "missing";
    case FileProblem::kNotAFile:
      return "not_a_file";
    case FileProblem::kUnreadable:
      return "unreadable";
    case FileProblem::kEmpty:
      return "empty";
    case FileProblem::kWrongType:
      return "wrong_type";
    case FileProblem::kTooLarge:
      return "too_large";
    case FileProblem::kNotAPicture:
      return "not_a_picture";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return "unreadable";
}

std::string FileProblemText(FileProblem problem, bool keepOriginal) {
  switch (problem) {
    case FileProblem::kUsable:
      return std::string();
    case FileProblem::kMissing:
      return Tr("no such file");
    case FileProblem::kNotAFile:
      return Tr("not a regular file");
    case FileProblem::kUnreadable:
      return Tr("cannot be read");
    case FileProblem::kEmpty:
      return Tr("the file is empty");
    case FileProblem::kWrongType:
      return keepOriginal ? Tr("with --keep-original only JPEG, PNG and GIF pictures go up")
                          : Tr("not a picture type the uploader takes (BMP, JPEG, PNG, GIF, TGA, PCX, PSD)");
    case FileProblem::kTooLarge:
      return keepOriginal ? Tr("larger than 5 MB (the limit with --keep-original)")
                          : Tr("larger than 100 MB");
    case FileProblem::kNotAPicture:
      return Tr("the content is not a picture of the type its name says");
  }
  return std::string();
}

// Decided by the extension alone; the file's content is not read.
std::string PictureMimeType(const std::string& path) {
  const Signature* signature = SignatureOf(path);
  return signature ? std::string(signature->mime) : std::string();
}

}  // namespace tessel_upload
