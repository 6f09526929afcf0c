// The password kept in the desktop's Secret Service (the keyring), where a
// session bus runs; headless machines keep it in the settings hive instead.
// Nothing is started for the look-up: without a session bus address the
// keyring is simply not there.
#pragma once

#include <optional>
#include <string>

namespace tessel_upload {

// Whether a session bus is there to ask (DBUS_SESSION_BUS_ADDRESS, or the bus
// socket in XDG_RUNTIME_DIR).
bool HasSessionBus();

// The password stored for the login name; none when there is none or no
// keyring answers.
std::optional<std::string> LookUpSecretPassword(const std::string& user);

// Stores the password for the login name; false when no keyring took it.
bool StoreSecretPassword(const std::string& user, const std::string& password);

// Removes the stored password of the login name; true when none is left.
bool ClearSecretPassword(const std::string& user);

}  // namespace tessel_upload
