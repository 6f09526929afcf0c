/*
 * Turns the album service's raw answers into typed results, and writes the successful ones into
 * the session record. Each Read function checks the transport status and any error prefix first.
 * It then either splits the login body on ';' or walks the XML body through CServiceXml, whose
 * field names arrive lowered. The Apply functions run afterwards and change the session only for a
 * successful login or a quota answer that carried data. Prefix tests differ in case: "+OK" is
 * matched without case for keyword checks and album creation but exactly for registration, while
 * "-ERROR", "error" and "succ" are matched exactly.
 */
#include "control/protocol/AlbumAnswers.h"

#include "common/text/AsciiCase.h"
#include "common/text/UrlCoding.h"
#include "control/protocol/AlbumMessages.h"
#include "control/protocol/ServiceNumbers.h"
#include "control/protocol/ServiceXml.h"
#include "control/session/SessionState.h"

namespace album_protocol {
namespace {

// Case-sensitive. A prefix longer than the text makes substr return the whole text, so the
// comparison fails instead of throwing.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The fields of a login answer: the parts between ';', empty ones skipped.
std::vector<std::string_view> LoginFields(std::string_view body) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  // The loop runs once more with start equal to size so that a trailing field is taken; after the
  // last piece, start becomes size + 1 and the loop ends. Example: "succ=7;ck;;tk;nick" yields
  // succ=7, ck, tk and nick, and the empty piece between the two ';' is dropped.
  while (start <= body.size()) {
    size_t end = body.find(';', start);
    if (end == std::string_view::npos) end = body.size();
    if (end > start) fields.push_back(body.substr(start, end - start));
    start = end + 1;
  }
  return fields;
}

// Album names arrive as URL-encoded UTF-8.
std::string DecodeServiceText(std::string_view text) { return common::UrlDecode(text, /*from_utf8=*/true); }

// An answer body counts only when the server called it text.
std::string_view TextBody(std::string_view content_type, std::string_view body) {
  return common::AsciiStartsWithNoCase(content_type, "text/") ? body : std::string_view();
}

}  // namespace

LoginAnswer ReadLoginAnswer(std::string_view body) {
  LoginAnswer answer;
  // A body not starting with "succ" is a failure. A leading '1' maps to kNotActivated; anything
  // else, an empty body included, maps to kRejected.
  if (!StartsWith(body, "succ")) {
    answer.outcome =
        (!body.empty() && body[0] == '1') ? LoginOutcome::kNotActivated : LoginOutcome::kRejected;
    return answer;
  }
  std::vector<std::string_view> fields = LoginFields(body);
  // Empty pieces are already dropped, so this counts non-empty fields only. Any count other than
  // four, such as a missing nickname, is a server error and leaves every string empty.
  if (fields.size() != 4) {
    answer.outcome = LoginOutcome::kServerError;
    return answer;
  }
  // The uid is whatever follows the last '=' of the first field, e.g. "succ=uid=42" gives "42".
  // With no '=', the whole field, "succ" included, becomes the uid.
  size_t last_equals = fields[0].rfind('=');
  answer.uid =
      std::string(last_equals == std::string_view::npos ? fields[0] : fields[0].substr(last_equals + 1));
  answer.cookie = std::string(fields[1]);
  answer.token = std::string(fields[2]);
  answer.nickname = std::string(fields[3]);
  answer.outcome = LoginOutcome::kSuccess;
  return answer;
}

std::string LoginFailureText(LoginOutcome outcome) {
  switch (outcome) {
    case LoginOutcome::kSuccess:
      return std::string();
    case LoginOutcome::kNotActivated:
      return kAlbumNotActivatedText;
    case LoginOutcome::kRejected:
      return kLoginRejectedText;
    case LoginOutcome::kServerError:
      return kLoginServerErrorText;
  }
  // Reached only for a value outside the four listed outcomes.
  return kLoginRejectedText;
}

void ApplyLoginAnswer(const LoginAnswer& answer, const std::string& login_name, CSessionState* session) {
  // Nothing is written on failure, so an unsuccessful attempt keeps the session's previous values.
  if (answer.outcome != LoginOutcome::kSuccess) return;
  session->SetAlbumEnabled(1);
  session->SetUid(answer.uid);
  // An empty nickname falls back to the name typed at login.
  session->SetNickName(answer.nickname.empty() ? login_name : answer.nickname);
  session->SetCookie(answer.cookie);
  session->SetToken(answer.token);
  session->SetLoginName(login_name);
}

std::vector<SpecialInfo> ParseAlbumList(std::string_view body) {
  std::vector<SpecialInfo> albums;
  // An empty body yields no albums without building a reader. A body that parses but lacks root or
  // list also yields none, and ReadAlbumListAnswer reports that as an empty list, not an error.
  if (body.empty()) return albums;
  CServiceXml xml(body);
  if (!xml.EnterRoot() || !xml.EnterChild("list")) return albums;
  while (xml.NextChild("special")) {
    SpecialInfo album;
    // CServiceXml lowers field names, so tag case does not matter. A special missing either field
    // still adds an album with the default name or id, and a repeated field keeps its last value.
    for (const CServiceXml::Field& field : xml.CurrentChildFields()) {
      if (field.name == "specialname") album.name = DecodeServiceText(field.text);
      if (field.name == "specialid") album.id = field.text;
    }
    albums.push_back(std::move(album));
  }
  return albums;
}

AlbumListAnswer ReadAlbumListAnswer(bool status_ok, std::string_view body) {
  AlbumListAnswer answer;
  if (!status_ok) {
    answer.outcome = AlbumListOutcome::kNetworkError;
    answer.message = kAlbumListNetworkText;
    return answer;
  }
  // This check comes before parsing, so an error body is never read as XML. An error sent without
  // this exact prefix falls through to the empty-list case.
  if (StartsWith(body, "-ERROR")) {
    answer.outcome = AlbumListOutcome::kServiceError;
    answer.message = FormatServiceMessage(kAlbumListErrorFormat, ServiceErrorMessage(body));
    return answer;
  }
  answer.albums = ParseAlbumList(body);
  // Malformed XML also lands here, because ParseAlbumList returns nothing for it.
  if (answer.albums.empty()) {
    answer.outcome = AlbumListOutcome::kEmpty;
    answer.message = kAlbumListEmptyQuestion;
  } else {
    answer.outcome = AlbumListOutcome::kAlbums;
  }
  return answer;
}

QuotaAnswer ReadQuotaAnswer(bool status_ok, std::string_view body) {
  QuotaAnswer answer;
  // A failed status or an "error" prefix leaves has_data false, so ApplyQuotaLimits ignores the
  // answer.
  if (!status_ok || StartsWith(body, "error")) return answer;
  CServiceXml xml(body);
  if (!xml.EnterRoot()) return answer;
  // Set as soon as root is entered, even if no known field follows.
  answer.has_data = true;
  for (const CServiceXml::Field& field : xml.Fields()) {
    // Every field is converted, known or not. A repeated field keeps its last value, and since
    // maxphoto and specialmaxphoto both feed photo_limit, whichever comes later wins.
    std::int32_t value = DecimalInt32(field.text);
    if (field.name == "pictures") answer.pictures = value;
    if (field.name == "specials") answer.specials = value;
    // leavespace and usespace are scaled by 1024 into bytes, e.g. 2048 becomes 2097152.
    if (field.name == "leavespace") answer.remaining_bytes = TimesInt32(value, 1024);
    if (field.name == "usespace") answer.used_bytes = TimesInt32(value, 1024);
    if (field.name == "maxspace") answer.per_upload_size_limit = MegabytesInto64(value);
    if (field.name == "maxsingle") answer.single_file_limit = MegabytesIn32WidenedWithSign(value);
    if (field.name == "maxphoto" || field.name == "specialmaxphoto") answer.photo_limit = value;
  }
  return answer;
}

void ApplyQuotaLimits(const QuotaAnswer& answer, CSessionState* session) {
  if (!answer.has_data) return;
  // Only the limits present in the answer replace session values; absent ones leave the earlier
  // setting in place.
  if (answer.per_upload_size_limit) session->SetPerUploadSizeLimit(*answer.per_upload_size_limit);
  if (answer.single_file_limit) session->SetSingleFileLimit(*answer.single_file_limit);
  if (answer.photo_limit) session->SetPhotoLimit(*answer.photo_limit);
}

std::int32_t ReadAlbumPictureCount(bool status_ok, std::string_view body) {
  // Zero is returned on failure, which is the same value an empty album reports.
  if (!status_ok) return 0;
  CServiceXml xml(body);
  if (!xml.EnterRoot()) return 0;
  std::int32_t count = 0;
  for (const CServiceXml::Field& field : xml.Fields()) {
    // The last picturenum field wins, and a body without one gives 0.
    if (field.name == "picturenum") count = DecimalInt32(field.text);
  }
  return count;
}

bool IsKeywordAccepted(std::string_view answer) { return common::AsciiStartsWithNoCase(answer, "+OK"); }

UploadAnswer ReadUploadAnswer(std::string_view content_type, std::string_view body) {
  UploadAnswer answer;
  // A content type not starting with "text/" turns the body into an empty view, so the reader does
  // not parse and the answer stays not ok.
  CServiceXml xml(TextBody(content_type, body));
  if (!xml.EnterRoot()) return answer;
  std::string count;
  for (const CServiceXml::Field& field : xml.Fields()) {
    if (field.name == "count") count = field.text;
    if (field.name == "data") answer.receipt = field.text;
  }
  // Success needs count to be exactly "1" and the data field to be non-empty. On any other result
  // the receipt is cleared; e.g. count "2" with data "abc" gives ok false and an empty receipt.
  answer.ok = count == "1" && !answer.receipt.empty();
  if (!answer.ok) answer.receipt.clear();
  return answer;
}

bool ReadRegistrationAnswer(std::string_view content_type, std::string_view body) {
  // A non-text content type gives an empty view, and therefore false.
  return StartsWith(TextBody(content_type, body), "+OK");
}

CreateAlbumAnswer ReadCreateAlbumAnswer(bool status_ok, std::string_view body) {
  CreateAlbumAnswer answer;
  if (!status_ok) {
    answer.message = FormatServiceMessage(kCreateAlbumErrorFormat, kRequestFailedReason);
    return answer;
  }
  if (common::AsciiStartsWithNoCase(body, "+OK")) {
    answer.created = true;
    return answer;
  }
  // A body that starts with neither "+OK" nor "-ERROR" produces the message format with an empty
  // reason.
  std::string reason = StartsWith(body, "-ERROR") ? ServiceErrorMessage(body) : std::string();
  answer.message = FormatServiceMessage(kCreateAlbumErrorFormat, reason);
  return answer;
}

std::string ServiceErrorMessage(std::string_view body) {
  // The reason is the text after the last ':', e.g. "-ERROR:3:name taken" gives "name taken".
  // Without a colon, the whole body is returned.
  size_t colon = body.rfind(':');
  return std::string(colon == std::string_view::npos ? body : body.substr(colon + 1));
}

}  // namespace album_protocol
