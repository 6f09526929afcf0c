/*
 * Wraps the platform's internet calls and the C file calls as static helpers of CHttpToolA, and
 * turns most failures into a thrown HTTP error that carries an operation code and the platform
 * error number. Internet handles pass from OpenInternet to OpenConnection to OpenRequest, then
 * through headers, send, writes and end, and finally through the status, header and content
 * queries. Outgoing text is converted from UTF-8 to GBK by Wire, and text read back is converted
 * from GBK to UTF-8. The file helpers record their result in the thread's platform error number,
 * so LastError can explain why OpenFile returned kInvalidFile.
 */
#include "http/HttpToolA.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "common/text/AsciiCase.h"
#include "http/MimeSniffer.h"
#include "platform/system/CodePage.h"

namespace Corvo {
namespace net = platform::net;

namespace {

// Reads the platform error number at the moment of the throw, so callers must invoke it before any
// other platform call can overwrite that number.
[[noreturn]] void ThrowPlatform(uint32_t code) { ThrowHttpError(code, net::GetLastError()); }

void Require(bool ok, const char* message) {
  if (!ok) ThrowArgumentError(message);
}

// Text leaves the program in the code page: request lines and headers in GBK.
std::string Wire(const char* text) { return text != nullptr ? platform::Utf8ToGbk(text) : std::string(); }

// Converts errno from a C file call into a platform error number: ENOENT becomes
// ERROR_FILE_NOT_FOUND, EISDIR becomes ERROR_ACCESS_DENIED, and any value not listed becomes
// ERROR_GEN_FAILURE.
uint32_t FileErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return net::ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return net::ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
      return net::ERROR_ACCESS_DENIED;
    case ENOMEM:
      return net::ERROR_NOT_ENOUGH_MEMORY;
    default:
      return net::ERROR_GEN_FAILURE;
  }
}

}  // namespace

void CHttpToolA::CheckAnsiCodePage(uint32_t codePage, const char* function) {
  // Rejects only these two code pages, and the message names the calling function; every other
  // value, including 0 and 936, passes.
  if (codePage == CP_UTF8 || codePage == CP_UTF7)
    ThrowArgumentError(
        (std::string(function) + ": CP_UTF8 and CP_UTF7 can not be used for the CodePage parameter.")
            .c_str());
}

CHttpToolA::HINTERNET CHttpToolA::OpenInternet(const char* userAgent, uint32_t accessType, const char* proxy,
                                               const char* proxyBypass, uint32_t flags) {
  HINTERNET handle = net::InternetOpen(userAgent, accessType, proxy, proxyBypass, flags);
  if (handle == nullptr) ThrowPlatform(HttpError::kInternetOpen);
  return handle;
}

CHttpToolA::HINTERNET CHttpToolA::OpenConnection(HINTERNET internet, const char* serverAddr, uint16_t port,
                                                 const char* user, const char* password) {
  Require(internet != nullptr, "CHttpToolA::OpenConnection: hInternet can not be NULL.");
  Require(serverAddr != nullptr, "CHttpToolA::OpenConnection: szServerAddr can not be NULL.");
  // An empty address is refused here as an argument error instead of being passed to the platform.
  Require(*serverAddr != '\0', "CHttpToolA::OpenConnection: szServerAddr can not be an empty string.");
  HINTERNET handle =
      net::InternetConnect(internet, serverAddr, port, user, password, net::INTERNET_SERVICE_HTTP, 0);
  if (handle == nullptr) ThrowPlatform(HttpError::kInternetConnect);
  return handle;
}

CHttpToolA::HINTERNET CHttpToolA::OpenRequest(HINTERNET connection, const char* verb, const char* objectName,
                                              uint32_t flags, const char* referrer) {
  Require(connection != nullptr, "CHttpToolA::OpenRequest: hConnection can not be NULL.");
  Require(objectName != nullptr, "CHttpToolA::OpenRequest: szObjectName can not be NULL.");
  Require(*objectName != '\0', "CHttpToolA::OpenRequest: szObjectName can not be an empty string.");
  // The accept-types list must end with nullptr; it is static, so the pointer array outlives the
  // call.
  static const char* const kAcceptTypes[] = {"*/*", nullptr};
  // Only the object name is converted to GBK; the verb and the referrer are passed on unchanged.
  std::string object = Wire(objectName);
  HINTERNET handle =
      net::HttpOpenRequest(connection, verb, object.c_str(), "HTTP/1.1", referrer, kAcceptTypes, flags);
  if (handle == nullptr) ThrowPlatform(HttpError::kOpenRequest);
  return handle;
}

void CHttpToolA::AddHeader(HINTERNET request, const char* name, const char* value, uint32_t modifiers) {
  Require(request != nullptr, "CHttpToolA::AddHeader: hRequest can not be NULL.");
  Require(name != nullptr, "CHttpToolA::AddHeader: szName can not be NULL.");
  // A null value becomes empty through Wire, so the header is sent as "Name: \r\n"; the byte
  // length is given explicitly instead of relying on a terminator.
  std::string line = Wire(name) + ": " + Wire(value) + "\r\n";
  if (!net::HttpAddRequestHeaders(request, line.data(), line.size(), modifiers))
    ThrowPlatform(HttpError::kAddRequestHeaders);
}

void CHttpToolA::SendRequest(HINTERNET request) {
  Require(request != nullptr, "CHttpToolA::SendRequest: hRequest can not be NULL.");
  if (!net::HttpSendRequest(request, nullptr, 0, nullptr, 0)) ThrowPlatform(HttpError::kSendRequest);
}

void CHttpToolA::SendRequestEx(HINTERNET request, uint32_t totalLength) {
  Require(request != nullptr, "CHttpToolA::SendRequestEx: hRequest can not be NULL.");
  if (!net::HttpSendRequestEx(request, totalLength)) ThrowPlatform(HttpError::kSendRequestEx);
}

void CHttpToolA::WriteToRequest(HINTERNET request, const void* data, uint32_t size) {
  Require(request != nullptr, "CHttpToolA::InternetWriteFile: hRequest can not be NULL.");
  const char* bytes = static_cast<const char*>(data);
  // The platform may accept fewer bytes than offered, so the loop advances by the count it
  // reports; a count above size is thrown before the unsigned subtraction could wrap.
  while (size > 0) {
    uint32_t written = 0;
    if (!net::InternetWriteFile(request, bytes, size, &written)) ThrowPlatform(HttpError::kInternetWriteFile);
    if (written > size) ThrowHttpError(HttpError::kUnexpected);
    bytes += written;
    size -= written;
  }
}

void CHttpToolA::WriteFileToRequest(HINTERNET request, FileHandle file, uint32_t size) {
  Require(request != nullptr, "CHttpToolA::InternetWriteFile: hRequest can not be NULL.");
  bool readFault = false;
  // Both a read error and end of file return fewer than n bytes, so ferror is what marks a real
  // read fault for the handling after the write.
  auto fill = [file, &readFault](char* out, size_t n) {
    size_t read = std::fread(out, 1, n, file);
    if (read < n && std::ferror(file)) readFault = true;
    return read;
  };
  if (net::InternetWriteFileFrom(request, size, fill)) return;
  // A read fault is checked first so that it is reported as ERROR_READ_FAULT rather than as the
  // write call's error; ERROR_HANDLE_EOF then means the file ended before size bytes were sent.
  if (readFault) {
    net::SetLastError(net::ERROR_READ_FAULT);
    ThrowHttpError(HttpError::kFileRead, net::ERROR_READ_FAULT);
  }
  if (net::GetLastError() == net::ERROR_HANDLE_EOF) ThrowHttpError(HttpError::kReadUnexpectedSize);
  ThrowPlatform(HttpError::kInternetWriteFile);
}

void CHttpToolA::EndRequest(HINTERNET request) {
  Require(request != nullptr, "CHttpToolA::EndRequest: hRequest can not be NULL.");
  if (!net::HttpEndRequest(request)) ThrowPlatform(HttpError::kEndRequest);
}

uint32_t CHttpToolA::GetStatusCode(HINTERNET request) {
  Require(request != nullptr, "CHttpToolA::GetStatusCode: hRequest can not be NULL.");
  // With HTTP_QUERY_FLAG_NUMBER the status arrives as a number in a buffer of length bytes, not as
  // text.
  uint32_t status = 0, length = sizeof status;
  if (!net::HttpQueryInfo(request, net::HTTP_QUERY_STATUS_CODE | net::HTTP_QUERY_FLAG_NUMBER, &status,
                          &length, nullptr))
    ThrowPlatform(HttpError::kQueryInfo);
  return status;
}

std::string CHttpToolA::GetStatusText(HINTERNET request) {
  Require(request != nullptr, "CHttpToolA::GetStatusText: hRequest can not be NULL.");
  // Starts with a 64-byte buffer; on ERROR_INSUFFICIENT_BUFFER the reported length becomes the new
  // size and the query is retried. For example, text that needs 100 bytes fails once, the buffer
  // grows to 100, and the second call succeeds. A reported length no larger than the buffer is
  // thrown so the loop cannot repeat forever.
  std::string text(64, '\0');
  for (;;) {
    uint32_t length = static_cast<uint32_t>(text.size());
    if (net::HttpQueryInfo(request, net::HTTP_QUERY_STATUS_TEXT, text.data(), &length, nullptr)) {
      text.resize(length);
      return platform::GbkToUtf8(text);
    }
    if (net::GetLastError() != net::ERROR_INSUFFICIENT_BUFFER || length <= text.size())
      ThrowPlatform(HttpError::kQueryInfo);
    text.resize(length);
  }
}

bool CHttpToolA::GetContentLength(HINTERNET request, uint32_t* length) {
  uint32_t value = 0, size = sizeof value;
  if (!net::HttpQueryInfo(request, net::HTTP_QUERY_CONTENT_LENGTH | net::HTTP_QUERY_FLAG_NUMBER, &value,
                          &size, nullptr)) {
    // A missing header returns false and leaves *length untouched; any other failure throws.
    if (net::GetLastError() == net::ERROR_HTTP_HEADER_NOT_FOUND) return false;
    ThrowPlatform(HttpError::kQueryInfo);
  }
  *length = value;
  return true;
}

bool CHttpToolA::GetHeader(HINTERNET request, const char* name, uint32_t index, std::string* value) {
  Require(request != nullptr, "CHttpToolA::GetHeader: hRequest can not be NULL.");
  Require(name != nullptr, "CHttpToolA::GetHeader: szName can not be NULL.");
  std::string wireName = Wire(name);
  // The first query uses a buffer of the name's length plus one; a longer
  // value is asked again with the size the platform reports.
  std::string buffer(wireName.size() + 1, '\0');
  for (;;) {
    // The custom query reads the header name from the buffer and overwrites it with the value, so
    // the name is copied in again before every attempt, including retries.
    std::memcpy(buffer.data(), wireName.c_str(), wireName.size() + 1);
    uint32_t length = static_cast<uint32_t>(buffer.size());
    // The occurrence counter is in/out, so it is reset on every pass and a retry asks for the same
    // index.
    uint32_t occurrence = index;
    if (net::HttpQueryInfo(request, net::HTTP_QUERY_CUSTOM, buffer.data(), &length, &occurrence)) {
      buffer.resize(length);
      *value = platform::GbkToUtf8(buffer);
      return true;
    }
    uint32_t error = net::GetLastError();
    if (error == net::ERROR_HTTP_HEADER_NOT_FOUND) return false;
    if (error != net::ERROR_INSUFFICIENT_BUFFER || length <= buffer.size())
      ThrowPlatform(HttpError::kQueryInfo);
    // Grows to at least the name's length plus one so the name can still be copied in on the next
    // pass.
    buffer.assign(std::max<size_t>(length, wireName.size() + 1), '\0');
  }
}

uint32_t CHttpToolA::ReadContent(HINTERNET request, void* buffer, uint32_t size) {
  uint32_t read = 0;
  // Returns the count actually read, which may be less than size.
  if (!net::InternetReadFile(request, buffer, size, &read)) ThrowPlatform(HttpError::kReadFile);
  return read;
}

void CHttpToolA::SetTextOption(HINTERNET handle, uint32_t option, const char* text) {
  std::string value = Wire(text);
  // The size passed to the platform includes the terminating NUL of the GBK text.
  if (!net::InternetSetOption(handle, option, value.c_str(), static_cast<uint32_t>(value.size() + 1)))
    ThrowPlatform(HttpError::kSetOption);
}

void CHttpToolA::CloseInternetHandle(HINTERNET& handle) noexcept {
  if (handle == nullptr) return;
  net::InternetCloseHandle(handle);
  // Clearing the caller's handle makes a second close a no-op.
  handle = nullptr;
}

CHttpToolA::FileHandle CHttpToolA::OpenFile(const char* path) {
  Require(path != nullptr, "CHttpToolA::OpenFile: szFilePath can not be NULL.");
  // Only an existing regular file opens; a folder would "open" for reading
  // on this platform and then fail at the first read.
  std::error_code error;
  // The error_code overload keeps a failed status check from throwing; for a path that does not
  // exist this returns false, and fopen then reports ENOENT.
  if (std::filesystem::is_directory(path, error)) {
    net::SetLastError(net::ERROR_ACCESS_DENIED);
    return kInvalidFile;
  }
  // errno is cleared so that a failure which sets no errno maps to ERROR_GEN_FAILURE instead of to
  // a stale value.
  errno = 0;
  FileHandle file = std::fopen(path, "rb");
  if (file == nullptr) {
    net::SetLastError(FileErrorFromErrno(errno));
    return kInvalidFile;
  }
  // Setting success keeps LastError from reporting an earlier failure after a good open.
  net::SetLastError(net::ERROR_SUCCESS);
  return file;
}

uint32_t CHttpToolA::GetFileSize(FileHandle file, const char* path) {
  // Saves the current position, seeks to the end, takes ftell as the size, then seeks back, so the
  // caller's position is unchanged on success. A failure throws with the path.
  long size = -1;
  long here = file != nullptr ? std::ftell(file) : -1;
  if (here >= 0 && std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size < 0 || std::fseek(file, here, SEEK_SET) != 0) {
    net::SetLastError(FileErrorFromErrno(errno));
    ThrowHttpError(HttpError::kFileSize, net::GetLastError(), path, true);
  }
  // Sizes are 32-bit: a larger file cannot be sent and is refused.
  if (static_cast<unsigned long>(size) > 0xFFFFFFFFul) {
    net::SetLastError(net::ERROR_INVALID_PARAMETER);
    ThrowHttpError(HttpError::kFileSize, net::ERROR_INVALID_PARAMETER, path, true);
  }
  return static_cast<uint32_t>(size);
}

uint32_t CHttpToolA::ReadFromFile(FileHandle file, void* buffer, uint32_t size) {
  // A short count without ferror means end of file and is returned as is.
  size_t read = std::fread(buffer, 1, size, file);
  if (read < size && std::ferror(file)) {
    net::SetLastError(net::ERROR_READ_FAULT);
    ThrowHttpError(HttpError::kFileRead, net::ERROR_READ_FAULT);
  }
  return static_cast<uint32_t>(read);
}

void CHttpToolA::SeekToBegin(FileHandle file) {
  if (std::fseek(file, 0, SEEK_SET) != 0) {
    net::SetLastError(FileErrorFromErrno(errno));
    ThrowHttpError(HttpError::kFileSeek, net::GetLastError());
  }
}

void CHttpToolA::CloseFile(FileHandle& file) noexcept {
  if (file == kInvalidFile) return;
  std::fclose(file);
  // The caller's handle is reset to kInvalidFile, so a repeated close does nothing.
  file = kInvalidFile;
}

std::string CHttpToolA::GetMimeType(FileHandle file, uint32_t codePage) {
  // The code page is only validated; sniffing does not otherwise use it.
  CheckAnsiCodePage(codePage, "CHttpToolA::GetMimeType");
  // An invalid file gets the default type without any read.
  if (file == kInvalidFile) return "application/octet-stream";
  unsigned char head[256];
  // Sniffs at most the first 256 bytes (a 10-byte file gives read = 10), then rewinds to offset 0
  // whatever the earlier position was.
  uint32_t read = ReadFromFile(file, head, sizeof head);
  SeekToBegin(file);
  std::string mime = SniffMimeType(head, read);
  return mime.empty() ? "application/octet-stream" : mime;
}

uint32_t CHttpToolA::LastError() { return net::GetLastError(); }

int CHttpToolA::CompareNoCase(const std::string& a, const std::string& b) {
  // Returns the comparison result of common::AsciiCompareNoCase unchanged.
  return common::AsciiCompareNoCase(a, b);
}

uint32_t CHttpToolA::AddChecked(uint32_t a, uint32_t b) {
  // The test is written as a > max - b so the check itself cannot wrap; for example, a =
  // 0xFFFFFFF0 and b = 0x20 give max - b = 0xFFFFFFDF, which is less than a, so the call throws.
  if (a > 0xFFFFFFFFu - b) ThrowHttpError(HttpError::kOverflow);
  return a + b;
}

}  // namespace Corvo
