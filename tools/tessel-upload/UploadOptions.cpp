/*
 * Turns the command line and the settings file into an UploadOptions. LoadSettingsFile fills a
 * defaults struct from "key = value" lines. ParseOptions then walks argv with getopt_long and
 * stores each option through Store. It collects the remaining arguments as paths, fills the gaps
 * from the defaults and rejects combinations that cannot work. Both functions report one line of
 * error text and return false. For --help and --version the defaults and the combination checks
 * are skipped, and getopt's global state is reset on every call.
 */
#include "tools/tessel-upload/UploadOptions.h"

#include <getopt.h>

#include <charconv>
#include <fstream>

#include "platform/system/SpecialFolders.h"
#include "tools/tessel-upload/Texts.h"

namespace tessel_upload {

const char* UsageText() {
  // Tr gives the text in the user's language. The exit statuses it lists are the run's kExit
  // constants (0, 1, 2) plus the two statuses for signals.
  return Tr(
      "usage: tessel-upload [options] PATH...\n"
      "Uploads pictures (files, or the pictures directly in folders) into an album.\n"
      "\n"
      "Login (without -u/-p the credentials stored by --remember or the login window):\n"
      "  -u, --user NAME          login name\n"
      "  -p, --password PASS      password\n"
      "      --password-stdin     read the password from the first line of standard input\n"
      "      --remember           store the credentials with automatic login on\n"
      "      --forget             remove the stored credentials and exit\n"
      "Information (print and exit):\n"
      "      --list-albums        the albums of the user: id and name\n"
      "      --quota              the month's remaining and used space and the limits\n"
      "Album and tags:\n"
      "  -a, --album NAME         upload into the album of that name\n"
      "      --album-id ID        upload into the album of that id\n"
      "      --create-album NAME  create a new album and upload into it\n"
      "      --album-desc TEXT    description of the new album\n"
      "      --album-password PW  protect the new album with a password\n"
      "  -t, --tags TEXT          tags for every picture, separated by spaces or commas\n"
      "      --keep-original      upload pictures unchanged (only JPEG, PNG and GIF up to 5 MB)\n"
      "  -y, --yes                upload the front of the queue when the album cannot take it all\n"
      "Batch:\n"
      "  -f, --force              send pictures the upload history knows in this album again\n"
      "  -r, --retry N            try a picture N more times after a network fault or a 5xx answer\n"
      "  -n, --dry-run            check and prepare everything, print what would be sent, send nothing\n"
      "Output and service:\n"
      "      --json               one JSON object per line per event on standard output, nothing else\n"
      "      --lines              one line per picture even on a terminal\n"
      "  -q, --quiet              only errors and the summary\n"
      "  -v, --verbose            also each picture's preparation and retries\n"
      "      --service URL        replace the host of every endpoint, e.g. http://127.0.0.1:18741\n"
      "  -h, --help               this text\n"
      "      --version            the product version\n"
      "      --gui                go through the login, album, progress and error list windows\n"
      "\n"
      "Settings file: $XDG_CONFIG_HOME/JQMarlin/tessel-upload.conf (service, album, tags,\n"
      "keep-original, retries); the command line wins.\n"
      "\n"
      "Exit status: 0 every picture sent or already uploaded, 1 some failed, 2 usage, login or\n"
      "album error, 130 interrupted (Ctrl-C), 143 terminated (SIGTERM).\n");
}

namespace {

// Long options without a short form.
enum LongOnly {
  // Starting at 256 keeps every long-only code apart from the single-byte codes of the short
  // options, so Store can switch on both kinds in one place.
  kPasswordStdin = 256,
  kRemember,
  kForget,
  kListAlbums,
  kQuota,
  kAlbumId,
  kCreateAlbum,
  kAlbumDesc,
  kAlbumPassword,
  kKeepOriginal,
  kJson,
  kLines,
  kService,
  kVersion,
  kGui,
};

// Each entry's last field is the code getopt_long returns. Where an option has a short letter,
// that letter is used, so -u and --user reach the same case of Store. The all-null entry ends the
// table, as getopt_long requires.
const option kLongOptions[] = {
    {"user", required_argument, nullptr, 'u'},
    {"password", required_argument, nullptr, 'p'},
    {"password-stdin", no_argument, nullptr, kPasswordStdin},
    {"remember", no_argument, nullptr, kRemember},
    {"forget", no_argument, nullptr, kForget},
    {"list-albums", no_argument, nullptr, kListAlbums},
    {"quota", no_argument, nullptr, kQuota},
    {"album", required_argument, nullptr, 'a'},
    {"album-id", required_argument, nullptr, kAlbumId},
    {"create-album", required_argument, nullptr, kCreateAlbum},
    {"album-desc", required_argument, nullptr, kAlbumDesc},
    {"album-password", required_argument, nullptr, kAlbumPassword},
    {"tags", required_argument, nullptr, 't'},
    {"keep-original", no_argument, nullptr, kKeepOriginal},
    {"yes", no_argument, nullptr, 'y'},
    {"force", no_argument, nullptr, 'f'},
    {"retry", required_argument, nullptr, 'r'},
    {"dry-run", no_argument, nullptr, 'n'},
    {"json", no_argument, nullptr, kJson},
    {"lines", no_argument, nullptr, kLines},
    {"quiet", no_argument, nullptr, 'q'},
    {"verbose", no_argument, nullptr, 'v'},
    {"service", required_argument, nullptr, kService},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"gui", no_argument, nullptr, kGui},
    {nullptr, 0, nullptr, 0},
};

// The leading ':' tells a missing value from an unknown option.
constexpr const char* kShortOptions = ":u:p:a:t:yfr:nqvh";

// A retry count: 0 to 100.
bool ParseRetries(const std::string& text, int* retries) {
  // from_chars must consume the whole text. "3" gives 3, while "3x" and "" fail. "-1" parses but
  // is below 0, and "101" is above 100, so both are rejected. On failure *retries is left alone.
  int value = -1;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < 0 || value > 100)
    return false;
  *retries = value;
  return true;
}

bool IsServiceAddress(const std::string& url) {
  // Only the scheme is checked; whatever follows it is taken as written.
  return url.starts_with("http://") || url.starts_with("https://");
}

// Stores one option; false with an error for a bad value.
bool Store(int code, const std::string& value, UploadOptions* o, std::string* error) {
  // Flags can only be turned on. A repeated value option keeps its last value, and between -q and
  // -v, and between --json and --lines, the later one wins.
  switch (code) {
    case 'u':
      o->user = value;
      break;
    case 'p':
      o->password = value;
      break;
    case kPasswordStdin:
      o->passwordFromStdin = true;
      break;
    case kRemember:
      o->remember = true;
      break;
    case kForget:
      o->forget = true;
      break;
    case kListAlbums:
      o->listAlbums = true;
      break;
    case kQuota:
      o->showQuota = true;
      break;
    case 'a':
      o->albumName = value;
      break;
    case kAlbumId:
      o->albumId = value;
      break;
    case kCreateAlbum:
      o->createAlbum = value;
      break;
    case kAlbumDesc:
      o->albumDescription = value;
      break;
    case kAlbumPassword:
      o->albumPassword = value;
      break;
    case 't':
      o->tags = value;
      break;
    case kKeepOriginal:
      o->keepOriginal = true;
      break;
    case 'y':
      o->yes = true;
      break;
    case 'f':
      o->force = true;
      break;
    case 'r': {
      int retries = 0;
      // The error quotes the value as typed, so --retry=abc reports "abc".
      if (!ParseRetries(value, &retries)) {
        *error = Tr("--retry needs a number from 0 to 100, not \"") + value + "\"";
        return false;
      }
      o->retries = retries;
      break;
    }
    case 'n':
      o->dryRun = true;
      break;
    case kJson:
      o->output = OutputMode::kJson;
      break;
    case kLines:
      o->output = OutputMode::kLines;
      break;
    case 'q':
      o->verbosity = Verbosity::kQuiet;
      break;
    case 'v':
      o->verbosity = Verbosity::kVerbose;
      break;
    case kService:
      o->service = value;
      break;
    case 'h':
      o->help = true;
      break;
    case kVersion:
      o->version = true;
      break;
    case kGui:
      o->gui = true;
      break;
  }
  return true;
}

// The option getopt_long stopped at, as the user wrote it.
std::string OffendingOption(char** argv, int index, int shortOption) {
  // A short option is named by its letter from optopt. Otherwise the argument before argv[index]
  // is used, cut at '=' so that "--colour=red" is shown as "--colour".
  if (shortOption != 0) return std::string("-") + static_cast<char>(shortOption);
  std::string arg = argv[index - 1];
  return arg.substr(0, arg.find('='));
}

// Values from the settings file where the command line gave none.
void ApplyDefaults(const UploadOptions& defaults, UploadOptions* o) {
  // Any of the three album choices on the command line keeps the settings file's album out. This
  // way "-a X" never meets a file album and trips the one-album rule.
  bool albumGiven = o->albumName || o->albumId || o->createAlbum;
  if (!albumGiven) o->albumName = defaults.albumName;
  if (!o->service) o->service = defaults.service;
  if (!o->tags) o->tags = defaults.tags;
  // Only an absent count is filled, so an explicit --retry 0 stays 0 even when the file says 3.
  if (!o->retries) o->retries = defaults.retries;
  // keep-original can only be turned on here. A file saying yes cannot be undone from the command
  // line, because no option turns it off.
  o->keepOriginal = o->keepOriginal || defaults.keepOriginal;
}

bool CheckCombination(const UploadOptions& options, std::string* error) {
  // Each has_value() converts to 0 or 1, so the sum counts how many album choices were given.
  int albumChoices =
      options.albumName.has_value() + options.albumId.has_value() + options.createAlbum.has_value();
  // --list-albums, --quota and --forget print or act and then exit, so they need neither pictures
  // nor an album.
  bool informing = options.listAlbums || options.showQuota || options.forget;
  // The first failing rule sets the error, so this order decides which message a command line with
  // several mistakes gets.
  if (albumChoices > 1) {
    *error = Tr("choose one of -a/--album, --album-id and --create-album");
  } else if (options.password && options.passwordFromStdin) {
    *error = Tr("give the password either with -p or with --password-stdin");
  } else if ((!options.albumDescription.empty() || options.albumPassword) && !options.createAlbum) {
    *error = Tr("--album-desc and --album-password belong to --create-album");
  } else if (options.service && !IsServiceAddress(*options.service)) {
    *error = Tr("--service needs an http:// or https:// address");
  } else if (!informing && options.paths.empty()) {
    *error = Tr("no pictures given");
  } else if (options.gui && (options.listAlbums || options.showQuota || options.dryRun)) {
    *error = Tr("--gui uploads: --list-albums, --quota and --dry-run belong to the command line");
  } else if (!informing && albumChoices == 0 && !options.gui) {
    *error = Tr("choose an album with -a/--album, --album-id or --create-album (see --list-albums)");
  } else {
    return true;
  }
  return false;
}

std::string Trimmed(const std::string& text) {
  // Blanks are space, tab and carriage return, so settings files with CRLF line ends parse. For
  // example, "  a b \t" gives "a b", and an all-blank text gives an empty string.
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return std::string();
  return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// Only these exact lower-case words count: "Yes" is neither yes nor no, so it makes the setting
// bad.
bool IsYes(const std::string& value) { return value == "yes" || value == "true" || value == "1"; }

bool IsNo(const std::string& value) { return value == "no" || value == "false" || value == "0"; }

bool ApplySetting(const std::string& key, const std::string& value, UploadOptions* o) {
  // Returns false for an unknown key or a bad value, which LoadSettingsFile turns into an error
  // naming the line. An empty album or tags value is accepted and stored.
  if (key == "service") {
    if (!IsServiceAddress(value)) return false;
    o->service = value;
  } else if (key == "album") {
    o->albumName = value;
  } else if (key == "tags") {
    o->tags = value;
  } else if (key == "keep-original") {
    if (!IsYes(value) && !IsNo(value)) return false;
    o->keepOriginal = IsYes(value);
  } else if (key == "retries") {
    int retries = 0;
    if (!ParseRetries(value, &retries)) return false;
    o->retries = retries;
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool ParseOptions(int argc, char** argv, const UploadOptions& defaults, UploadOptions* options,
                  std::string* error) {
  // Setting opterr to 0 keeps getopt_long from printing its own messages, so each error is
  // reported once through *error.
  opterr = 0;
  optind = 0;  // 0 also resets getopt's state between calls
  for (;;) {
    int index = 0;
    int code = getopt_long(argc, argv, kShortOptions, kLongOptions, &index);
    if (code == -1) break;
    // Because kShortOptions starts with ':', '?' means an unknown option and ':' a missing value.
    if (code == '?') {
      *error = Tr("unknown option ") + OffendingOption(argv, optind, optopt);
      return false;
    }
    if (code == ':') {
      *error = OffendingOption(argv, optind, optopt) + Tr(" needs a value");
      return false;
    }
    // Flag options have no optarg, so an empty string is passed instead of a null pointer.
    if (!Store(code, optarg ? optarg : "", options, error)) return false;
  }
  // GNU getopt_long moves non-option arguments behind the options by default. Everything from
  // optind on is therefore a path: "a.jpg -q b.jpg" yields two paths.
  for (int i = optind; i < argc; ++i) options->paths.emplace_back(argv[i]);
  // --help and --version print and exit, so they skip the file defaults and the combination
  // checks. --help given without any pictures is no error.
  if (options->help || options->version) return true;
  ApplyDefaults(defaults, options);
  return CheckCombination(*options, error);
}

bool LoadSettingsFile(const std::string& path, UploadOptions* defaults, std::string* error) {
  // A file that cannot be opened counts as missing and leaves the defaults unchanged.
  std::ifstream file(path);
  if (!file) return true;
  int number = 0;
  for (std::string line; std::getline(file, line);) {
    ++number;
    // Everything after the first '#' is dropped, so a value cannot contain '#'. For example, "tags
    // = a b # mine" gives key "tags" and value "a b".
    std::string text = Trimmed(line.substr(0, line.find('#')));
    if (text.empty()) continue;
    size_t eq = text.find('=');
    std::string key = eq == std::string::npos ? text : Trimmed(text.substr(0, eq));
    std::string value = eq == std::string::npos ? std::string() : Trimmed(text.substr(eq + 1));
    // A line without '=' is bad even when its key is known. Reading stops at the first bad line,
    // and settings from earlier lines stay applied to *defaults.
    if (eq == std::string::npos || !ApplySetting(key, value, defaults)) {
      *error = path + ":" + std::to_string(number) + Tr(": bad setting \"") + text + "\"";
      return false;
    }
  }
  return true;
}

// platform::ConfigFolder supplies the base folder; the part after it is fixed.
std::string SettingsFilePath() { return platform::ConfigFolder() + "/JQMarlin/tessel-upload.conf"; }

}  // namespace tessel_upload
