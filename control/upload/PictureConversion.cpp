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
  if (type == kImageUnknown || !picture.HasPixels() || folder.empty()) return false;
  std::string intermediateName = ConversionName(source, item_paths::ExtensionOf(source));
  std::string jpegName = ConversionName(source, ".jpg");
  // A WMF is played straight into the JPEG; for a ".jpg" both are one file.
  bool hasIntermediate = type != kImageWmf;
  bool separate = hasIntermediate && intermediateName != jpegName;

  int width = 0, height = 0;
  ConversionSize(picture.Width(), picture.Height(), shrink, &width, &height);
  Picture fitted;
  if (!picture.ShrinkOntoCanvas(width, height, CanvasColour{255, 255, 255}, &fitted)) return false;
  std::string jpeg = CreateConversionFile(folder, jpegName);
  if (jpeg.empty()) return false;
  std::string intermediate = !separate ? (hasIntermediate ? jpeg : std::string())
                                       : CreateConversionFile(folder, intermediateName);
  bool written = (!separate || !intermediate.empty()) &&
                 (!hasIntermediate || fitted.SaveToFile(intermediate, type)) &&
                 WriteJpeg(type, fitted, source, intermediate, jpeg);
  std::error_code error;
  // Nothing reads the intermediate copy again.
  if (separate && !intermediate.empty()) std::filesystem::remove(intermediate, error);
  if (!written) {
    std::filesystem::remove(jpeg, error);
    return false;
  }
  item.SetSourcePath(source);
  item.SetPath(jpeg);
  return true;
}

}  // namespace upload
