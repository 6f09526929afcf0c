/*
 * Keeps the uploader's password in the Secret Service through libsecret, one entry per login name
 * under the schema below. Each call first checks for a session bus. With none, nothing is
 * contacted: look-ups return nothing, stores fail and clears count as done.
 */
#include "tools/tessel-upload/SecretCredentials.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>

namespace tessel_upload {
namespace {

// The keyring entries of the uploader: one per login name.
const SecretSchema* Schema() {
  // The single attribute "user" keys each entry; the entry with a null name ends the attribute
  // list.
  static const SecretSchema schema = {
      "org.jqmarlin.TesselUpload",
      SECRET_SCHEMA_NONE,
      {{"user", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

// Takes ownership of the error and frees it, so callers must not use it afterwards.
bool Succeeded(GError* error) {
  if (!error) return true;
  g_error_free(error);
  return false;
}

}  // namespace

bool HasSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  // Otherwise it looks for the bus socket at XDG_RUNTIME_DIR/bus.
  return runtime && *runtime && std::filesystem::exists(std::string(runtime) + "/bus", ignored);
}

std::optional<std::string> LookUpSecretPassword(const std::string& user) {
  if (!HasSessionBus()) return std::nullopt;
  GError* error = nullptr;
  gchar* password = secret_password_lookup_sync(Schema(), nullptr, &error, "user", user.c_str(), nullptr);
  // A null password with no error means nothing is stored for this user.
  if (!Succeeded(error) || !password) return std::nullopt;
  std::string text = password;
  // The text is copied first because the returned secret must be freed with secret_password_free.
  secret_password_free(password);
  return text;
}

bool StoreSecretPassword(const std::string& user, const std::string& password) {
  if (!HasSessionBus()) return false;
  GError* error = nullptr;
  std::string label = "tessel-upload: " + user;
  gboolean stored =
      secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(),
                                 nullptr, &error, "user", user.c_str(), nullptr);
  return Succeeded(error) && stored;
}

bool ClearSecretPassword(const std::string& user) {
  if (!HasSessionBus()) return true;
  GError* error = nullptr;
  // Whether an entry was actually removed is ignored; only an error counts as failure.
  secret_password_clear_sync(Schema(), nullptr, &error, "user", user.c_str(), nullptr);
  return Succeeded(error);
}

}  // namespace tessel_upload
