// Starting the updater: it is copied from the installation folder into the
// temporary folder and the copy is run, so that the installer may replace the
// installed file while the updater runs.
#pragma once

#include <string>

#include "control/update/UpdateOffer.h"

// The updater's file name in the installation folder: the program "spindle".
inline constexpr const char* kUpdaterFileName = "spindle";

// The installation folder: "Install_Dir" of the machine settings key
// "SOFTWARE\\VORO\\Marlin", else the folder of the running program.
std::string UpdaterInstallFolder();

// Copies `source` to `target` in 64 KB blocks, replacing it, and gives the
// copy the source's permission bits so that it can run. False when either
// file cannot be opened; a failed write does not stop the copy.
bool CopyUpdater(const std::string& source, const std::string& target);

// Copies the updater from `install_folder` into `temp_folder` (which ends in
// '/') and starts the copy with the offer's command line. False when the
// updater is missing, cannot be copied or cannot be started.
bool LaunchUpdater(const std::string& install_folder, const std::string& temp_folder,
                   const UpdateOffer& offer);
