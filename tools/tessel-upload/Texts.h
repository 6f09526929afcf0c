// The uploader's own texts go through the message catalogue of the
// "tessel-upload" domain (English and Chinese); the product's Chinese texts
// (answers of the album service, the batch's words) are shown as they are.
#pragma once

#include <string>

namespace tessel_upload {

// The catalogue's translation of an English text, or the text itself.
__attribute__((format_arg(1))) const char* Tr(const char* text);

// Chooses the catalogue from the locale; call once at start.
void InitTexts();

}  // namespace tessel_upload
