/*
 * Keeps a SQLite record of upload attempts so that a picture already sent to an album can be
 * recognised. ReadPictureFacts gathers a file's normalized path, size, modification time and SHA-1
 * digest. Record stores these facts with the album key and a state and returns the new row id,
 * which MarkUnverified can later change to unverified. WasSent asks whether the same digest was
 * sent to the same service, user and album. Open must succeed first; without a database the
 * queries return false or 0 and change nothing.
 */
#include "tools/tessel-upload/UploadHistory.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/crypto/Sha1.h"
#include "platform/system/SpecialFolders.h"

namespace tessel_upload {
namespace {

// WAL lets readers and a writer work at the same time; the index columns match WasSent's lookup.
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS uploads("
    " id INTEGER PRIMARY KEY,"
    " service TEXT NOT NULL, user TEXT NOT NULL, album TEXT NOT NULL,"
    " path TEXT NOT NULL, size INTEGER NOT NULL, modified INTEGER NOT NULL, digest TEXT NOT NULL,"
    " state TEXT NOT NULL, answer TEXT NOT NULL, at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS uploads_by_album ON uploads(service, user, album, digest);";

// A prepared statement that finalizes itself.
class Statement {
 public:
  // A failed prepare leaves statement_ null, and Row then returns false.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement& Bind(const std::string& text) {
    // Parameters are numbered from 1 in call order, so the Bind calls must follow the
    // placeholders; SQLITE_TRANSIENT makes SQLite copy the text, so temporaries may be passed.
    sqlite3_bind_text(statement_, ++index_, text.c_str(), -1, SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int64_t number) {
    sqlite3_bind_int64(statement_, ++index_, number);
    return *this;
  }
  // For INSERT and UPDATE a step ends in SQLITE_DONE, so Row returns false even on success and is
  // called only to run the statement.
  bool Row() { return statement_ && sqlite3_step(statement_) == SQLITE_ROW; }
  int64_t Number(int column) { return sqlite3_column_int64(statement_, column); }

 private:
  sqlite3_stmt* statement_ = nullptr;
  int index_ = 0;
};

const char* StateName(UploadState state) {
  switch (state) {
    case UploadState::kSent:
      return "sent";
    case UploadState::kFailed:
      return "failed";
    case UploadState::kUnverified:
      return "unverified";
  }
  return "failed";
}

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

CUploadHistory::~CUploadHistory() { sqlite3_close(db_); }

std::string CUploadHistory::DefaultPath() { return platform::ProductStateFolder() + "/upload-history.db"; }

bool CUploadHistory::Open(const std::string& path, std::string* error) {
  std::error_code ignored;
  // Errors are ignored; a folder that could not be created shows up as the open failure below.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    *error = path + ": " + sqlite3_errmsg(db_);
    return false;
  }
  // Two uploaders at once wait for each other rather than fail.
  sqlite3_busy_timeout(db_, 10000);
  char* message = nullptr;
  if (sqlite3_exec(db_, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
    *error = path + ": " + (message ? message : "cannot create the tables");
    sqlite3_free(message);
    return false;
  }
  return true;
}

bool CUploadHistory::WasSent(const AlbumKey& album, const std::string& digest) const {
  if (!db_) return false;
  // Only rows in state 'sent' match, so failed and unverified attempts do not block a resend; the
  // match is by content digest, not by path.
  return Statement(
             db_,
             "SELECT 1 FROM uploads WHERE service=? AND user=? AND album=? AND digest=? AND state='sent'")
      .Bind(album.service)
      .Bind(album.user)
      .Bind(album.albumId)
      .Bind(digest)
      .Row();
}

int64_t CUploadHistory::Record(const AlbumKey& album, const PictureFacts& picture, UploadState state,
                               const std::string& answer) {
  if (!db_) return 0;
  Statement(db_,
            "INSERT INTO uploads(service,user,album,path,size,modified,digest,state,answer,at)"
            " VALUES(?,?,?,?,?,?,?,?,?,?)")
      .Bind(album.service)
      .Bind(album.user)
      .Bind(album.albumId)
      .Bind(picture.path)
      .Bind(static_cast<int64_t>(picture.size))
      .Bind(picture.modified)
      .Bind(picture.digest)
      .Bind(std::string(StateName(state)))
      .Bind(answer)
      .Bind(Now())
      .Row();
  return sqlite3_last_insert_rowid(db_);
}

void CUploadHistory::MarkUnverified(const std::vector<int64_t>& rows) {
  for (int64_t row : rows) {
    // Each row is updated by its own statement, not inside one transaction.
    if (db_) Statement(db_, "UPDATE uploads SET state='unverified' WHERE id=?").Bind(row).Row();
  }
}

bool ReadPictureFacts(const std::string& path, PictureFacts* facts) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  // The whole file is read into memory to hash it.
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Absolute and normalized, so the same file reached by different relative paths records the same
  // path; facts is written only after both stat and open have succeeded.
  facts->path = std::filesystem::absolute(path).lexically_normal().string();
  facts->size = static_cast<uint64_t>(info.st_size);
  facts->modified = static_cast<int64_t>(info.st_mtime);
  facts->digest = common::Sha1Hex(bytes);
  return true;
}

}  // namespace tessel_upload
