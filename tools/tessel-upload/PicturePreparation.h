// The uploader's preparation of one picture: the batch rules decide whether
// it goes up as it is or as a JPEG, and a conversion that fails is a failure
// of that picture (the original is never sent in its place).
#pragma once

#include <cstdint>
#include <string>

class CImageItem;
class CSessionState;

namespace upload {
struct PreparedUpload;
struct UploadBatch;
}  // namespace upload

namespace tessel_upload {

enum class PrepareOutcome { kAsIs, kConverted, kUnreadable, kConversionFailed };

// What a prepared picture is and what goes up for it.
struct PreparedPicture {
  PrepareOutcome outcome = PrepareOutcome::kUnreadable;
  uint64_t originalBytes = 0;
  std::string originalType;
  uint64_t sentBytes = 0;
  std::string sentType;
};

// Decodes the item's picture and converts it into `folder` when the rules say
// so (the item then points at the conversion and keeps its source path).
PreparedPicture PreparePicture(CImageItem& item, bool keepOriginal, const std::string& folder);

// Whether the outcome lets the picture go up.
inline bool IsSendable(PrepareOutcome outcome) {
  return outcome == PrepareOutcome::kAsIs || outcome == PrepareOutcome::kConverted;
}

// The reason shown for a picture that cannot go up, and its code.
std::string PrepareFailureText(PrepareOutcome outcome);
const char* PrepareFailureCode(PrepareOutcome outcome);

// PreparePicture, then the upload and registration URLs of the batch; 0, or
// -1 when the picture must not go up.
int PrepareForBatch(CImageItem& item, const upload::UploadBatch& batch, const CSessionState& session,
                    upload::PreparedUpload* prepared, PreparedPicture* picture);

// Deletes the item's conversion, if it has one, and points it back at its source.
void DropConversion(CImageItem& item);

}  // namespace tessel_upload
