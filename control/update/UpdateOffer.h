// What the service's update-config file offers, and the updater's command line.
#pragma once

#include <string>

// The first section of "vorotrovix.cfg", in the order the worker keeps it.
struct UpdateOffer {
  std::string guid;
  std::string version;
  std::string md5;
  std::string url;
  std::string instArg;
  std::string section;
};

// Reads the first section of the update-config file at `path`. Each value is
// cut to 255 bytes and the section name to 127, as fixed buffers held them;
// missing keys read as empty, and a file without a section gives an empty offer.
UpdateOffer ReadUpdateOffer(const std::string& path);

// The updater's command line: /url:URL /md5:MD5 /pid:PID /arg:"ARGS", with the
// values inserted as they are (no quoting or escaping besides the quotes
// around the installer's arguments), because the updater parses exactly this.
std::string BuildUpdaterCommandLine(const UpdateOffer& offer, unsigned long pid);
