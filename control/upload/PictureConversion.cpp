// Conversion of pictures into temporary JPEG files for upload.
#include "control/upload/PictureConversion.h"

#include <filesystem>
#include <system_error>

#include "codec/Picture.h"
#include "codec/psd/PsdReader.h"
#include "control/items/ImageItem.h"
#include "control/items/ItemPaths.h"
#include "control/upload/ConversionFolder.h"
#include "control/upload/UploadPreparation.h"
#include "platform/imaging/JpegConversion.h"

namespace upload {
namespace {

// Writes the fitted picture `fitted` of the given type as the JPEG `jpeg`;
// `source` is the picture's own file, `intermediate` the fitted copy in its
// own format (already written, except for WMF).
bool WriteJpeg(int type, Picture& fitted, const std::string& source, const std::string& intermediate,
               const std::string& jpeg) {
  switch (type) {
    case kImageTga:
    case kImagePcx:
      // The codec layer's own JPEG encoder, at its default quality.
      return fitted.SaveToFile(jpeg, kImageJpeg);
    case kImagePsd: {
      std::unique_ptr<Picture> bitmap = PsdReader::ReadFile(intermediate);
      return bitmap && platform::imaging::SaveBitmapAsJpeg(*bitmap, jpeg);
    }
    case kImageWmf:
      // The imaging library plays the metafile itself, at the metafile's own size.
      return platform::imaging::ConvertFileToJpeg(source, jpeg);
    default:
      return platform::imaging::ConvertFileToJpeg(intermediate, jpeg);
  }
}

// The files one conversion writes, each created afresh in the run's folder.
struct ConversionFiles {
  std::string jpeg;
  // The fitted copy in the picture's own format: none for a WMF, which is
  // played straight into the JPEG; the JPEG itself for a ".jpg".
  std::string intermediate;
  bool separate = false;

  bool Create(const std::string& folder, const std::string& source, int type) {
    jpeg = CreateConversionFile(folder, ConversionName(source, ".jpg"));
    if (jpeg.empty() || type == kImageWmf) return !jpeg.empty();
    std::string name = ConversionName(source, item_paths::ExtensionOf(source));
    separate = name != ConversionName(source, ".jpg");
    intermediate = separate ? CreateConversionFile(folder, name) : jpeg;
    return !intermediate.empty();
  }
  // Nothing reads the intermediate copy again.
  void RemoveIntermediate() {
    std::error_code error;
    if (separate && !intermediate.empty()) std::filesystem::remove(intermediate, error);
  }
  void RemoveJpeg() {
    std::error_code error;
    if (!jpeg.empty()) std::filesystem::remove(jpeg, error);
  }
};

}  // namespace

std::string ConversionName(const std::string& path, const std::string& extension) {
  std::string name = item_paths::FileNameOf(path);
  return kTemporaryPrefix + name.substr(0, name.find('.')) + extension;
}

void ConversionSize(int width, int height, bool shrink, int* targetWidth, int* targetHeight) {
  *targetWidth = width;
  *targetHeight = height;
  int longer = width > height ? width : height;
  if (!shrink || longer <= 0) return;
  // Whole-number arithmetic, so that the longer side is exactly 900.
  *targetWidth = static_cast<int>(static_cast<int64_t>(width) * kLongestSide / longer);
  *targetHeight = static_cast<int>(static_cast<int64_t>(height) * kLongestSide / longer);
  if (*targetWidth < 1) *targetWidth = 1;
  if (*targetHeight < 1) *targetHeight = 1;
}

bool ConvertForUpload(CImageItem& item, Picture& picture, bool shrink, const std::string& folder) {
  const std::string source = item.Path();
  int type = item_paths::ImageTypeFromPath(source);
  if (type == kImageUnknown || !picture.HasPixels()) return false;
  int width = 0, height = 0;
  ConversionSize(picture.Width(), picture.Height(), shrink, &width, &height);
  Picture fitted;
  if (!picture.ShrinkOntoCanvas(width, height, CanvasColour{255, 255, 255}, &fitted)) return false;

  ConversionFiles files;
  bool written = files.Create(folder, source, type) &&
                 (files.intermediate.empty() || fitted.SaveToFile(files.intermediate, type)) &&
                 WriteJpeg(type, fitted, source, files.intermediate, files.jpeg);
  files.RemoveIntermediate();
  if (!written) {
    files.RemoveJpeg();
    return false;
  }
  item.SetSourcePath(source);
  item.SetPath(files.jpeg);
  return true;
}

}  // namespace upload
