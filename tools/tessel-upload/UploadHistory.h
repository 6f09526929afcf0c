// The upload history: what went up where, kept in SQLite under
// $XDG_STATE_HOME/JQMarlin/upload-history.db, so that a second run of the
// same folder skips what an album holds already and an interrupted batch is
// finished by running the same command again. Several uploaders may use it
// at once (WAL, a busy timeout).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace tessel_upload {

// Which album of which account of which service.
struct AlbumKey {
  std::string service;
  std::string user;
  std::string albumId;
};

// One picture as it is on disk.
struct PictureFacts {
  std::string path;
  uint64_t size = 0;
  int64_t modified = 0;  // seconds since the epoch
  std::string digest;    // SHA-1 of the content, hex
};

// How a picture's upload ended.
enum class UploadState { kSent, kFailed, kUnverified };

class CUploadHistory {
 public:
  CUploadHistory() = default;
  ~CUploadHistory();
  CUploadHistory(const CUploadHistory&) = delete;
  CUploadHistory& operator=(const CUploadHistory&) = delete;

  // Opens (creating) the history at `path`; false with an error text.
  bool Open(const std::string& path, std::string* error);

  // Whether a picture of this content went up into the album.
  bool WasSent(const AlbumKey& album, const std::string& digest) const;
  // Records one upload with the service's answer (a picture id, a reason);
  // returns its row (0 when nothing was recorded).
  int64_t Record(const AlbumKey& album, const PictureFacts& picture, UploadState state,
                 const std::string& answer);
  // Marks these rows as unverified, so that the next run sends their pictures
  // again (the album did not hold what was registered). Rows of other
  // uploaders running at the same time are left alone.
  void MarkUnverified(const std::vector<int64_t>& rows);

  // The history's default place.
  static std::string DefaultPath();

 private:
  sqlite3* db_ = nullptr;
};

// Reads size, time and digest of a file; false when it cannot be read.
bool ReadPictureFacts(const std::string& path, PictureFacts* facts);

}  // namespace tessel_upload
