// The command line of tessel-upload, and the settings file under it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessel_upload {

// How events are printed.
enum class OutputMode {
  kAuto,   // a live line on a terminal, else a line per picture
  kLines,  // a line per picture
  kJson,   // one JSON object per line per event
};

// How much is said besides results and errors.
enum class Verbosity { kQuiet, kNormal, kVerbose };

struct UploadOptions {
  std::string user;
  std::optional<std::string> password;
  bool passwordFromStdin = false;
  bool remember = false;
  bool forget = false;

  bool listAlbums = false;
  bool showQuota = false;
  std::optional<std::string> albumName;
  std::optional<std::string> albumId;
  std::optional<std::string> createAlbum;
  std::string albumDescription;
  std::optional<std::string> albumPassword;
  std::optional<std::string> tags;
  bool keepOriginal = false;
  bool yes = false;

  // Send pictures the upload history already knows in this album.
  bool force = false;
  // How many more times a picture that failed for a network fault or a 5xx answer is tried.
  std::optional<int> retries;
  // Prepare and check everything, send nothing.
  bool dryRun = false;

  OutputMode output = OutputMode::kAuto;
  Verbosity verbosity = Verbosity::kNormal;
  // Base URL replacing the host part of every endpoint ("http://127.0.0.1:PORT").
  std::optional<std::string> service;
  // Through the login, album, progress and error list windows instead of the terminal;
  // an album given on the command line is the one chosen when the album window opens.
  bool gui = false;
  bool help = false;
  bool version = false;

  std::vector<std::string> paths;

  int Retries() const { return retries.value_or(0); }
  const std::string& Tags() const {
    static const std::string none;
    return tags ? *tags : none;
  }
};

// Parses argv (with getopt_long: combined short options, "--name=value");
// false with a one-line error text for unknown options, missing values and
// combinations that cannot work. Settings from the file are applied first:
// `defaults` holds them, and the command line wins.
bool ParseOptions(int argc, char** argv, const UploadOptions& defaults, UploadOptions* options,
                  std::string* error);

// The settings file, "key = value" a line, '#' starting a comment: service,
// album, tags, keep-original, retries. Unknown keys and bad values are errors
// naming the line. A missing file is no error.
bool LoadSettingsFile(const std::string& path, UploadOptions* defaults, std::string* error);

// $XDG_CONFIG_HOME/JQMarlin/tessel-upload.conf.
std::string SettingsFilePath();

// The usage text of --help, in the user's language.
const char* UsageText();

}  // namespace tessel_upload
