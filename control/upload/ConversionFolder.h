// The private folder of one upload run, where its pictures are converted.
//
// Conversions keep their "_tmptrans_" names, so two runs at the same time (two
// command-line uploads, or a window and the command line) would write the same
// files in a shared temporary folder and could send each other's pictures.
// Each run therefore converts in a folder of its own, readable only by the
// user, and removes it with everything in it when the run ends.
#pragma once

#include <string>

namespace upload {

class CConversionFolder {
 public:
  // Makes the folder "tessel-XXXXXX" (mode 0700) in the system's temporary
  // folder; IsValid says whether that worked.
  CConversionFolder();
  // Removes the folder and everything in it.
  ~CConversionFolder();
  CConversionFolder(const CConversionFolder&) = delete;
  CConversionFolder& operator=(const CConversionFolder&) = delete;

  bool IsValid() const { return !path_.empty(); }
  // The folder's path without a trailing '/'; empty when it could not be made
  // or was removed.
  const std::string& Path() const { return path_; }
  // Removes the folder and everything in it now; later calls do nothing.
  // True when nothing of it is left.
  bool Remove();

 private:
  std::string path_;
};

// Creates the empty file `name` in `folder` for a conversion to write,
// exclusively and with mode 0600. Its path, or empty when the folder is empty
// or the name is taken.
std::string CreateConversionFile(const std::string& folder, const std::string& name);

}  // namespace upload
