/*
 * Decides whether one picture item is sent unchanged or converted to JPEG, and records the byte
 * count and MIME type of both the original and what is sent. PreparePicture decodes the file
 * first, and a file that fails to decode keeps the default kUnreadable outcome. PrepareForBatch
 * wraps it and fills in the upload and registration URLs only for a sendable outcome.
 * DropConversion later deletes a converted file and points the item back at its source.
 */
#include "tools/tessel-upload/PicturePreparation.h"

#include <filesystem>

#include "codec/Picture.h"
#include "common/file/LocalAddress.h"
#include "control/batch/BatchTexts.h"
#include "control/items/ImageItem.h"
#include "control/items/ItemPaths.h"
#include "control/protocol/AlbumRequests.h"
#include "control/upload/PictureConversion.h"
#include "control/upload/UploadPreparation.h"
#include "tools/tessel-upload/PictureChecks.h"
#include "tools/tessel-upload/Texts.h"

namespace tessel_upload {
namespace {

uint64_t FileBytes(const std::string& path) {
  std::error_code error;
  uint64_t bytes = std::filesystem::file_size(path, error);
  // 0 also stands for a size that cannot be read, so it cannot be told apart from an empty file.
  return error ? 0 : bytes;
}

std::string LocalIPv4() {
  std::string host, address;
  // Only the address is used; the host name filled in by LocalAddress is discarded.
  return common::LocalAddress(&host, &address) ? address : std::string();
}

}  // namespace

PreparedPicture PreparePicture(CImageItem& item, bool keepOriginal, const std::string& folder) {
  PreparedPicture prepared;
  const std::string path = item.Path();
  prepared.originalBytes = FileBytes(path);
  prepared.originalType = PictureMimeType(path);
  int type = item_paths::ImageTypeFromPath(path);
  Picture picture;
  // On decode failure the original size and type are filled in, but the outcome stays kUnreadable
  // and sentBytes stays 0.
  if (!picture.LoadFromFile(path, type)) return prepared;

  upload::UploadForm form =
      upload::DecideUploadForm(prepared.originalBytes, keepOriginal, type, picture.Width(), picture.Height());
  if (form == upload::UploadForm::kAsIs) {
    prepared.outcome = PrepareOutcome::kAsIs;
    prepared.sentBytes = prepared.originalBytes;
    prepared.sentType = prepared.originalType;
    return prepared;
  }
  if (!upload::ConvertForUpload(item, picture, form == upload::UploadForm::kConvertShrunk, folder)) {
    prepared.outcome = PrepareOutcome::kConversionFailed;
    return prepared;
  }
  prepared.outcome = PrepareOutcome::kConverted;
  // Measured from item.Path() again, which after the conversion names the converted file.
  prepared.sentBytes = FileBytes(item.Path());
  prepared.sentType = "image/jpeg";
  return prepared;
}

std::string PrepareFailureText(PrepareOutcome outcome) {
  if (outcome == PrepareOutcome::kConversionFailed)
    return Tr("the conversion into a JPEG failed; the picture was not sent");
  // Every outcome other than kConversionFailed gets the batch's unreadable-picture text.
  return upload_batch::kUnreadablePictureText;
}

const char* PrepareFailureCode(PrepareOutcome outcome) {
  return outcome == PrepareOutcome::kConversionFailed ? "conversion_failed" : "unreadable";
}

int PrepareForBatch(CImageItem& item, const upload::UploadBatch& batch, const CSessionState& session,
                    upload::PreparedUpload* prepared, PreparedPicture* picture) {
  *picture = PreparePicture(item, batch.keepOriginal, batch.conversionFolder);
  // On -1 the URLs are left untouched, but *picture is always written so the caller can report the
  // reason.
  if (!IsSendable(picture->outcome)) return -1;
  prepared->uploadUrl = album_protocol::UploadUrl(session);
  prepared->registrationUrl =
      album_protocol::RegistrationUrl(session, batch.albumId, batch.tags, LocalIPv4(), item.DisplayName());
  return 0;
}

void DropConversion(CImageItem& item) {
  // Also skipped when the path already equals the source path, so the source file itself is never
  // deleted.
  if (!item.IsConverted() || item.Path() == item.SourcePath()) return;
  std::error_code error;
  // A failed removal is ignored, and the item is pointed back at its source anyway.
  std::filesystem::remove(item.Path(), error);
  item.SetPath(item.SourcePath());
}

}  // namespace tessel_upload
