/*
 * Serves the client's album API over HTTP: Register binds each GET path to a handler that parses
 * the query string and writes one answer. Most handlers first check the uid and token against the
 * store's sessions, then answer in a short text form ("+OK", "-ERROR:code:text", "succ:...") or as
 * XML built with XmlAnswer. The content type is chosen by whether the answer starts with "<?xml".
 * Client text arrives as GBK bytes in some fields and UTF-8 in others, so it is converted before
 * length limits, counted in GBK bytes, and before forbidden-word checks. All shared state lives in
 * context_: the store, the word list and the base URL.
 */
#include "tools/album-service/ApiEndpoints.h"

#include <algorithm>

#include "tools/album-service/Crypto.h"
#include "tools/album-service/Endpoints.h"
#include "tools/album-service/TextCodec.h"
#include "tools/album-service/XmlAnswer.h"

namespace albumservice {
namespace {

// The limits count bytes after conversion to GBK, where a Chinese character takes two bytes. So 50
// bytes holds 25 such characters.
constexpr size_t kMaxNameBytes = 50;          // in the client's code page
constexpr size_t kMaxDescriptionBytes = 500;  // in the client's code page
constexpr size_t kMaxAlbumPasswordBytes = 16;

// A field of the ";"-separated login answer must hold no ";" and must not be
// empty (the client skips empty fields and then counts too few).
std::string LoginField(const std::string& text, const std::string& fallback) {
  // For example, nickname "a;b" becomes "a_b". An empty nickname falls back to the account name,
  // and "user" is used when both are empty.
  std::string field = text.empty() ? fallback : text;
  std::replace(field.begin(), field.end(), ';', '_');
  return field.empty() ? "user" : field;
}

// Wraps a query-to-text function as a handler that always answers as plain text. The path argument
// is ignored.
EndpointHandler TextHandler(std::function<std::string(const QueryString&)> answer) {
  return [answer](const httplib::Request& request, const std::string&, httplib::Response& response) {
    response.set_content(answer(QueryString::FromTarget(request.target)), kTextType);
  };
}

}  // namespace

void ApiEndpoints::Register(Router& router) {
  // Albums and Quota may answer with XML or with a text error, so they get their own lambdas that
  // choose the type.
  router.Get(paths::kLogin, TextHandler([this](const QueryString& q) { return Login(q); }));
  router.Get(paths::kAlbums,
             [this](const httplib::Request& request, const std::string&, httplib::Response& response) {
               QueryString query = QueryString::FromTarget(request.target);
               std::string answer = Albums(request, query);
               // rfind from position 0 only tests whether the answer starts with the XML
               // declaration.
               response.set_content(answer, answer.rfind("<?xml", 0) == 0 ? kXmlType : kTextType);
             });
  router.Get(paths::kQuota,
             [this](const httplib::Request& request, const std::string&, httplib::Response& response) {
               std::string answer = Quota(QueryString::FromTarget(request.target));
               response.set_content(answer, answer.rfind("<?xml", 0) == 0 ? kXmlType : kTextType);
             });
  router.Get(paths::kCreateAlbum, TextHandler([this](const QueryString& q) { return CreateAlbum(q); }));
  router.Get(paths::kNameCheck, TextHandler([this](const QueryString& q) { return NameCheck(q); }));
  router.Get(paths::kTagCheck, TextHandler([this](const QueryString& q) { return TagCheck(q); }));
}

// A numeric uid and a non-empty token are both needed before the store is asked.
std::optional<User> ApiEndpoints::SessionOf(const QueryString& query) {
  std::optional<long long> uid = query.Number("uid");
  std::string token = query.Value("token");
  if (!uid || token.empty()) return std::nullopt;
  return context_.store.SessionUser(*uid, token);
}

std::string ApiEndpoints::Login(const QueryString& query) {
  // Name and password arrive as percent-encoded GBK bytes; the password is
  // checked through the MD5 of exactly those bytes.
  std::string name_bytes = query.Value("name");
  std::string name = GbkToUtf8(name_bytes);
  // Bytes that are not GBK turn into '?' and must not match an account named so.
  if (Utf8ToGbk(name) != name_bytes) return kWrongPassword;
  std::optional<User> user = context_.store.FindUser(name);
  // The hash covers the raw bytes of "pass", not a converted form. An unknown user and a wrong
  // password give the same answer.
  if (!user || !context_.store.CheckPassword(*user, Md5Hex(query.Value("pass")))) return kWrongPassword;
  // Activation is checked only after the password, so only a caller with correct credentials
  // learns it.
  if (!user->active) return kNotActivated;
  Session session = context_.store.CreateSession(user->id);
  // The answer is "succ:uid=<id>;<cookie>;<token>;<field>", with four ";"-separated fields after
  // the prefix.
  return "succ:uid=" + std::to_string(user->id) + ";" + session.cookie + ";" + session.token + ";" +
         LoginField(user->nickname, user->name);
}

std::string ApiEndpoints::Albums(const httplib::Request& request, const QueryString& query) {
  std::optional<User> user = SessionOf(query);
  if (!user) return "-ERROR:101:invalid uid or token";
  // Without ctgid the request lists albums. With it, the request describes one album.
  if (!query.Has("ctgid")) return AlbumList(*user, query);
  std::optional<long long> album_id = query.Number("ctgid");
  // A non-numeric ctgid and an album of another user both end in error 102.
  std::optional<Album> album = album_id ? context_.store.FindAlbum(user->id, *album_id) : std::nullopt;
  if (!album) return "-ERROR:102:no such album";
  // The page link carries the user and album IDs under the names uid and ctg_id.
  std::string url = context_.BaseUrl(request) + paths::kAlbumPage + "?uid=" + std::to_string(user->id) +
                    "&ctg_id=" + std::to_string(album->id);
  return XmlAnswer().Add("picturenum", album->picture_count).Add("url", url).Finish();
}

std::string ApiEndpoints::AlbumList(const User& user, const QueryString& query) {
  // The page size defaults to 200 and is clamped to 1..1000. The page number defaults to 0 and is
  // capped at 1000000.
  long long page_size = std::clamp(query.Number("pagenum").value_or(200), 1LL, 1000LL);
  long long page = std::min(query.Number("pageno").value_or(0), 1000000LL);
  // Any isdesc other than "0", including an absent one, lists newest first.
  bool newest_first = query.Value("isdesc") != "0";
  XmlAnswer answer;
  answer.Open("list");
  // Album names are URL-encoded inside the XML.
  for (const Album& album : context_.store.ListAlbums(user.id, page, page_size, newest_first)) {
    answer.Open("special")
        .Add("specialid", album.id)
        .Add("specialname", UrlEncode(album.name))
        .Add("picturenum", album.picture_count)
        .Add("is_pw", album.has_password ? 1 : 0)
        .Close("special");
  }
  return answer.Close("list").Finish();
}

std::string ApiEndpoints::Quota(const QueryString& query) {
  std::optional<User> user = SessionOf(query);
  if (!user) return "error:invalid uid or token";
  albumservice::Quota quota = context_.store.QuotaOf(user->id);
  // Monthly room is month_kb * 1024 minus the bytes used, never below 0, then rounded down to KB.
  // With month_kb 100 and 1500 bytes used, that is 100900 bytes, or 98.
  long long left_bytes = std::max<long long>(0, user->month_kb * 1024 - quota.month_bytes);
  // usespace rounds up: 1500 bytes gives (1500 + 1023) / 1024 = 2. The limits stored in KB are
  // divided by 1024 once more.
  return XmlAnswer()
      .Add("pictures", quota.pictures)
      .Add("specials", quota.specials)
      .Add("leavespace", left_bytes / 1024)
      .Add("usespace", (quota.total_bytes + 1023) / 1024)
      .Add("maxspace", user->max_space_kb / 1024)
      .Add("maxsingle", user->max_single_kb / 1024)
      .Add("maxphoto", user->max_photo)
      .Add("specialmaxphoto", user->max_photo)
      .Finish();
}

std::string ApiEndpoints::CreateAlbum(const QueryString& query) {
  std::optional<User> user = SessionOf(query);
  // Unlike the other endpoints, this answer's 101 text is in the client's language.
  if (!user) return "-ERROR:101:登录已失效，请重新登录";
  std::string name = Trim(query.Value("specialname"));
  std::string description = query.Value("specialdesc");
  // UTF-8 validity is checked before any GBK conversion and before the length limits.
  if (!IsValidUtf8(name) || !IsValidUtf8(description)) return "-ERROR:103:专辑名称或描述不是UTF-8文字";
  if (name.empty()) return "-ERROR:104:请输入专辑名称";
  // For example, a name of 26 Chinese characters is 52 GBK bytes and is refused.
  if (Utf8ToGbk(name).size() > kMaxNameBytes) return "-ERROR:105:专辑名称太长";
  if (Utf8ToGbk(description).size() > kMaxDescriptionBytes) return "-ERROR:106:专辑描述太长";
  if (context_.words.FindIn(name) || context_.words.FindIn(description))
    return "-ERROR:107:专辑名称或描述含有不允许的词语";
  // Only is_pw exactly "1" protects the album. A query ending "is_pw=1&pw=a&b" gives the tail
  // "a&b", which is percent-decoded and converted from GBK to UTF-8.
  bool protect = query.Value("is_pw") == "1";
  // NOTE: the client sends the album password unencoded as the last key, so
  // it is everything after "pw=", "&" included, in the client's code page.
  // What a request line cannot carry as it is ("#", blanks) arrives escaped.
  std::string password =
      protect ? GbkToUtf8(PercentDecode(query.RawTail("pw").value_or(""), false)) : std::string();
  if (protect && password.empty()) return "-ERROR:108:请输入加密专辑的密码";
  // The limit counts GBK bytes, so 16 bytes holds 8 Chinese characters. An unprotected album has
  // an empty password and always passes.
  if (Utf8ToGbk(password).size() > kMaxAlbumPasswordBytes) return "-ERROR:109:专辑密码太长";
  std::int64_t album_id = 0;
  // Only the duplicate result has its own answer. Any other result answers "+OK:" with album_id.
  if (context_.store.CreateAlbum(user->id, name, description, protect, password, &album_id) ==
      CreateAlbumResult::kDuplicate)
    return "-ERROR:110:专辑名称已经存在";
  return "+OK:" + std::to_string(album_id);
}

std::string ApiEndpoints::NameCheck(const QueryString& query) {
  // NameCheck needs a session, whereas TagCheck below does not.
  if (!SessionOf(query)) return "-ERROR:101:invalid uid or token";
  // Name and description arrive joined in one UTF-8 keyword.
  if (context_.words.FindIn(query.Value("keyword"))) return "-ERROR:107:forbidden word";
  return "+OK";
}

std::string ApiEndpoints::TagCheck(const QueryString& query) {
  // The whole tag text, separators included, in the client's code page.
  if (context_.words.FindIn(query.GbkValue("keyword"))) return "-ERROR:107:forbidden word";
  return "+OK";
}

}  // namespace albumservice
