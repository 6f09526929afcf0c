/*
 * Assembles the album service's request URLs by plain concatenation. Join appends the endpoint,
 * the fixed key text and the values in one fixed order. Only values passed through EncodeGbk or
 * EncodeUtf8 are URL-encoded; uid, token, cookie, album id, address and client version go in
 * unchanged. The pure builders take every value as an argument, while the session-bound overloads
 * at the end read uid, token, cookie and an endpoint slot from CSessionState and the version from
 * ClientVersion, then delegate. The tag check, album-name check and album page use built-in
 * endpoints instead of session slots.
 */
#include "control/protocol/AlbumRequests.h"

#include "common/crypto/Md5.h"
#include "common/text/UrlCoding.h"
#include "control/protocol/ClientVersion.h"
#include "control/session/SessionState.h"
#include "platform/system/CodePage.h"

namespace album_protocol {
namespace {

using Slot = CSessionState::EndpointSlot;

// Appends pieces to a URL without any further encoding.
template <typename... Pieces>
std::string Join(Pieces... pieces) {
  // Each piece is viewed as a string_view, so literals, encoded string temporaries and views all
  // fit. A raw piece containing '&' or '=' changes the shape of the query; e.g. token "t&k" reads
  // as token=t plus a separate key k.
  std::string url;
  (url.append(std::string_view(pieces)), ...);
  return url;
}

std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  // Only leading and trailing ASCII whitespace is removed and inner blanks stay. An all-blank or
  // empty text gives an empty view, and " \tsun \r\n" gives "sun".
  size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::string_view();
  size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

}  // namespace

// The UTF-8 text is first converted to the code page, then each resulting byte is URL-encoded, so
// a Chinese character costs two escaped bytes instead of three.
std::string EncodeGbk(std::string_view utf8) { return common::UrlEncode(platform::Utf8ToGbk(utf8)); }

std::string EncodeUtf8(std::string_view utf8) { return common::UrlEncode(utf8); }

std::string LoginUrl(std::string_view endpoint, std::string_view name, std::string_view password,
                     std::string_view cliver) {
  // Only the name and password are encoded; cliver is appended raw after the fixed appname key.
  return Join(endpoint, "?name=", EncodeGbk(name), "&pass=", EncodeGbk(password),
              "&appname=client&cliver=", cliver);
}

std::string AlbumListUrl(std::string_view endpoint, std::string_view uid, std::string_view token) {
  return Join(endpoint, "?appname=client&uid=", uid, "&token=", token, "&pagenum=200&pageno=0&isdesc=1");
}

std::string QuotaUrl(std::string_view endpoint, std::string_view uid, std::string_view cliver,
                     std::string_view token) {
  return Join(endpoint, "?appname=client&uid=", uid, "&cliver=", cliver, "&token=", token);
}

std::string TagCheckUrl(std::string_view check_endpoint, std::string_view tag_text) {
  // Nothing is added between the endpoint and the keyword, so the endpoint must end with the key
  // itself, as "...?keyword=" does in the tests.
  return Join(check_endpoint, EncodeGbk(TrimBlanks(tag_text)));
}

std::string AlbumInfoUrl(std::string_view endpoint, std::string_view uid, std::string_view album_id,
                         std::string_view token, std::string_view cliver) {
  return Join(endpoint, "?appname=client&uid=", uid, "&ctgid=", album_id, "&token=", token,
              "&cliver=", cliver);
}

std::string UploadUrl(std::string_view endpoint, std::string_view token, std::string_view cookie) {
  return Join(endpoint, "?app=photo&s=xml&exif=1&token=", token, "&sess=", cookie);
}

std::string RegistrationUrl(std::string_view endpoint, const RegistrationValues& values) {
  std::string url =
      Join(endpoint, "?appname=client&uid=", values.uid, "&token=", values.token, "&ctgid=", values.album_id);
  // The tag key sits between ctgid and uip and is left out entirely for empty tags. The uip and
  // title keys always appear, even when empty.
  if (!values.tags.empty()) url += Join("&tag=", EncodeGbk(values.tags));
  url += Join("&uip=", values.ip_address, "&title=", EncodeGbk(values.title), "&cliver=", values.cliver);
  return url;
}

std::string AlbumNameCheckUrl(std::string_view check_endpoint, std::string_view name,
                              std::string_view description, std::string_view uid, std::string_view token) {
  // With name "ab" and description "c d", the keyword becomes "abc%20d", followed by the uid and
  // token keys.
  return Join(check_endpoint, EncodeUtf8(name), EncodeUtf8(description), "&uid=", uid, "&token=", token);
}

std::string CreateAlbumUrl(std::string_view endpoint, const CreateAlbumValues& values) {
  // is_pw is "1" or "0" from the flag. Because the password is not URL-encoded, a '&' or '=' in it
  // splits the query, as the "p&w=1" test case shows.
  return Join(endpoint, "?appname=client&uid=", values.uid, "&token=", values.token,
              "&specialname=", EncodeUtf8(values.name), "&specialdesc=", EncodeUtf8(values.description),
              "&cliver=", values.cliver, "&is_pw=", values.password_protected ? "1" : "0",
              "&pw=", platform::Utf8ToGbk(values.password));
}

std::string AlbumPageUrl(std::string_view page_endpoint, std::string_view uid, std::string_view album_id) {
  return Join(page_endpoint, "?uid=", uid, "&ctg_id=", album_id);
}

std::string SingleSignOnUrl(std::string_view sso_endpoint, std::string_view login_name,
                            std::string_view password, std::string_view page_url) {
  // The whole page URL is encoded, so its own '?', '&' and '=' become escapes inside r and do not
  // split the outer query. The password travels only as the hex digest from Md5HexOfText.
  return Join(sso_endpoint, "?u=", EncodeGbk(login_name), "&p=", common::Md5HexOfText(password),
              "&r=", EncodeGbk(page_url));
}

std::string ActivationUrl(std::string_view activation_endpoint, std::string_view name,
                          std::string_view password) {
  return Join(activation_endpoint, "?u=", EncodeGbk(name), "&p=", common::Md5HexOfText(password));
}

std::string LoginUrl(const CSessionState& session, std::string_view name, std::string_view password) {
  // Each session-bound form reads its endpoint slot at call time, so an endpoint replaced in the
  // session is used by the next URL built.
  return LoginUrl(session.Endpoint(Slot::kLogin), name, password, ClientVersion());
}

std::string AlbumListUrl(const CSessionState& session) {
  return AlbumListUrl(session.Endpoint(Slot::kAlbumList), session.Uid(), session.Token());
}

std::string QuotaUrl(const CSessionState& session) {
  return QuotaUrl(session.Endpoint(Slot::kQuota), session.Uid(), ClientVersion(), session.Token());
}

std::string TagCheckUrl(std::string_view tag_text) {
  return TagCheckUrl(album_endpoints::TagCheckEndpoint(), tag_text);
}

std::string AlbumInfoUrl(const CSessionState& session, std::string_view album_id) {
  return AlbumInfoUrl(session.Endpoint(Slot::kAlbumInfo), session.Uid(), album_id, session.Token(),
                      ClientVersion());
}

std::string UploadUrl(const CSessionState& session) {
  return UploadUrl(session.Endpoint(Slot::kUpload), session.Token(), session.Cookie());
}

std::string RegistrationUrl(const CSessionState& session, std::string_view album_id, std::string_view tags,
                            std::string_view ip_address, std::string_view title) {
  // Aggregate initialization follows the member order of RegistrationValues (uid, token, album_id,
  // tags, ip_address, title, cliver). Reordering the struct would silently swap values.
  RegistrationValues values{session.Uid(),     session.Token(),         std::string(album_id),
                            std::string(tags), std::string(ip_address), std::string(title),
                            ClientVersion()};
  return RegistrationUrl(session.Endpoint(Slot::kRegistration), values);
}

std::string AlbumNameCheckUrl(const CSessionState& session, std::string_view name,
                              std::string_view description) {
  // Uses the built-in name-check endpoint, not a session slot, but still takes uid and token from
  // the session.
  return AlbumNameCheckUrl(album_endpoints::AlbumNameCheckEndpoint(), name, description, session.Uid(),
                           session.Token());
}

std::string CreateAlbumUrl(const CSessionState& session, std::string_view name, std::string_view description,
                           bool password_protected, std::string_view password) {
  // The members follow CreateAlbumValues order. The password is dropped when the album is not
  // protected, so text left in the field never reaches the URL.
  CreateAlbumValues values{session.Uid(),
                           session.Token(),
                           std::string(name),
                           std::string(description),
                           ClientVersion(),
                           password_protected,
                           password_protected ? std::string(password) : std::string()};
  return CreateAlbumUrl(session.Endpoint(Slot::kAlbumCreate), values);
}

std::string AlbumPageUrl(const CSessionState& session, std::string_view album_id) {
  return AlbumPageUrl(album_endpoints::AlbumPageEndpoint(), session.Uid(), album_id);
}

}  // namespace album_protocol
