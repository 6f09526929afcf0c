// What is checked of a picture file named on the command line before the
// login: that it is there, not empty, of a type the uploader takes, within
// the size limits, and that its first bytes are those of its type.
#pragma once

#include <string>

namespace tessel_upload {

// Why a file cannot go up; kUsable when it can.
enum class FileProblem {
  kUsable,
  kMissing,
  kNotAFile,
  kUnreadable,
  kEmpty,
  kWrongType,
  kTooLarge,
  kNotAPicture
};

// Checks the file; with keep-original only JPEG, PNG and GIF up to 5 MB are taken.
FileProblem CheckPictureFile(const std::string& path, bool keepOriginal);

// A stable code for scripts ("missing", "empty", "not_a_picture", ...).
const char* FileProblemCode(FileProblem problem);

// The reason shown to the user.
std::string FileProblemText(FileProblem problem, bool keepOriginal);

// The MIME type of a picture file from its extension ("image/jpeg"), or "".
std::string PictureMimeType(const std::string& path);

}  // namespace tessel_upload
