/*
 * Pins down, byte for byte, the exact URL strings the request builders produce. Each test builds
 * URLs from fixed inputs and compares them through ExpectUrls, which labels every comparison with
 * its case name. The cases cover which values are URL-encoded and in which character set, which
 * stay raw, and the key order. The last test sets up a CSessionState and checks that the
 * session-bound forms pick up its endpoint slots and the runtime client version.
 */
#include "control/protocol/AlbumRequests.h"

#include <gtest/gtest.h>

#include <string>

#include "control/protocol/ClientVersion.h"
#include "control/session/SessionState.h"

namespace {

using namespace album_protocol;

// A fixed version string, so the expected URLs of the pure builders can be written as literals;
// the session test uses ClientVersion() instead.
constexpr const char* kCliver = "2.1.0.7120";

struct UrlCase {
  const char* what;
  std::string built;
  const char* expected;
};

// Every URL is built when the initializer list is formed, before any comparison. SCOPED_TRACE
// attaches the case name to a failing EXPECT_EQ, and later cases still run.
void ExpectUrls(const std::initializer_list<UrlCase>& cases) {
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.built, c.expected);
  }
}

TEST(AlbumRequestsTest, LoginEncodesNameAndPasswordAsGbkBytes) {
  const char* kLogin = "http://h/apis/client/client_login.php";
  // These cases show that a space becomes %20 rather than '+', that '&', '=' and '+' in values are
  // escaped, and that an empty password still leaves an empty pass key.
  ExpectUrls({
      {"plain", LoginUrl(kLogin, "demo", "demo", kCliver),
       "http://h/apis/client/client_login.php?name=demo&pass=demo&appname=client&cliver=2.1.0.7120"},
      {"space and ampersand", LoginUrl(kLogin, "a b&c", "p=w+d", kCliver),
       "http://h/apis/client/"
       "client_login.php?name=a%20b%26c&pass=p%3Dw%2Bd&appname=client&cliver=2.1.0.7120"},
      // Two Chinese characters travel as their four GBK bytes, not as six UTF-8 bytes.
      {"Chinese name", LoginUrl(kLogin, "张三", "x", kCliver),
       "http://h/apis/client/client_login.php?name=%D5%C5%C8%FD&pass=x&appname=client&cliver=2.1.0.7120"},
      {"kept characters", LoginUrl(kLogin, "A-z_0.9!$()*,~/:%", "", kCliver),
       "http://h/apis/client/client_login.php?name=A-z_0.9!$()*,%7E%2F%3A%25&pass=&appname=client"
       "&cliver=2.1.0.7120"},
  });
}

TEST(AlbumRequestsTest, ListQuotaAndInfoInsertSessionValuesAsTheyStand) {
  // Token "t&k" and cookie "c=1;d" stay unescaped in the expected URLs, which confirms these
  // values are inserted without encoding.
  ExpectUrls({
      {"album list", AlbumListUrl("http://h/list.php", "42", "t&k"),
       "http://h/list.php?appname=client&uid=42&token=t&k&pagenum=200&pageno=0&isdesc=1"},
      {"quota", QuotaUrl("http://h/q.php", "42", kCliver, "tok"),
       "http://h/q.php?appname=client&uid=42&cliver=2.1.0.7120&token=tok"},
      {"album info", AlbumInfoUrl("http://h/i.php", "42", "7", "tok", kCliver),
       "http://h/i.php?appname=client&uid=42&ctgid=7&token=tok&cliver=2.1.0.7120"},
      {"upload", UploadUrl("http://u/pic_upload.php", "tok", "c=1;d"),
       "http://u/pic_upload.php?app=photo&s=xml&exif=1&token=tok&sess=c=1;d"},
      {"album page", AlbumPageUrl("http://h/list/photo_b.php", "42", "7"),
       "http://h/list/photo_b.php?uid=42&ctg_id=7"},
  });
}

TEST(AlbumRequestsTest, TagCheckSendsTheWholeTrimmedTextAsOneKeyword) {
  const char* kCheck = "http://p/interface/check_key_word.php?keyword=";
  // The comma survives encoding, a double space gives two %20, and only leading and trailing
  // blanks are trimmed, including the trailing space in the Chinese case.
  ExpectUrls({
      {"separators kept", TagCheckUrl(kCheck, "sun, sea  sky"),
       "http://p/interface/check_key_word.php?keyword=sun,%20sea%20%20sky"},
      {"trimmed", TagCheckUrl(kCheck, " \tsun \r\n"), "http://p/interface/check_key_word.php?keyword=sun"},
      {"Chinese as GBK", TagCheckUrl(kCheck, "春天,花 "),
       "http://p/interface/check_key_word.php?keyword=%B4%BA%CC%EC,%BB%A8"},
  });
}

TEST(AlbumRequestsTest, RegistrationHasTagBetweenAlbumIdAndAddressOnlyWithTags) {
  // The braced values follow the struct's member order: uid, token, album id, tags, address,
  // title, cliver. Tags start empty, so no tag key appears.
  RegistrationValues values{"42", "tok", "7", "", "127.0.0.1", "a b.jpg", kCliver};
  ExpectUrls({
      {"without tags", RegistrationUrl("http://h/r.php", values),
       "http://h/"
       "r.php?appname=client&uid=42&token=tok&ctgid=7&uip=127.0.0.1&title=a%20b.jpg&cliver=2.1.0.7120"},
  });
  // The same values are reused with tags added and the address cleared. This shows the tag key
  // inserted after ctgid and an empty uip kept.
  values.tags = "张 x";
  values.ip_address = "";
  values.title = "相册.jpg";
  ExpectUrls({
      {"with tags", RegistrationUrl("http://h/r.php", values),
       "http://h/r.php?appname=client&uid=42&token=tok&ctgid=7&tag=%D5%C5%20x&uip=&title=%CF%E0%B2%E1.jpg"
       "&cliver=2.1.0.7120"},
  });
}

TEST(AlbumRequestsTest, AlbumNamesGoOutAsUtf8AndThePasswordUnencodedInGbk) {
  const char* kNameCheck = "http://h/apis/client/client_keyword.php?keyword=";
  // Three album setups: an open album with an empty password, a protected one whose password holds
  // query characters, and one whose password is not ASCII.
  CreateAlbumValues open_album{"42", "tok", "相册", "my trip", kCliver, false, ""};
  CreateAlbumValues locked_album{"42", "tok", "a&b", "", kCliver, true, "p&w=1"};
  CreateAlbumValues chinese_password{"42", "tok", "x", "", kCliver, true, "密码#1"};
  // In the password album, the raw "p&w=1" makes the expected URL read pw=p&w=1, matching the
  // builder's unencoded output.
  ExpectUrls({
      {"name check", AlbumNameCheckUrl(kNameCheck, "相册", "a b", "42", "tok"),
       "http://h/apis/client/client_keyword.php?keyword=%E7%9B%B8%E5%86%8Ca%20b&uid=42&token=tok"},
      {"open album", CreateAlbumUrl("http://h/c.php", open_album),
       "http://h/c.php?appname=client&uid=42&token=tok&specialname=%E7%9B%B8%E5%86%8C&specialdesc=my%20trip"
       "&cliver=2.1.0.7120&is_pw=0&pw="},
      {"password album", CreateAlbumUrl("http://h/c.php", locked_album),
       "http://h/c.php?appname=client&uid=42&token=tok&specialname=a%26b&specialdesc="
       "&cliver=2.1.0.7120&is_pw=1&pw=p&w=1"},
      // As typed means in the product code page: 密码 is C3DC C2EB in GBK.
      {"chinese password", CreateAlbumUrl("http://h/c.php", chinese_password),
       "http://h/c.php?appname=client&uid=42&token=tok&specialname=x&specialdesc="
       "&cliver=2.1.0.7120&is_pw=1&pw=\xC3\xDC\xC2\xEB#1"},
  });
}

TEST(AlbumRequestsTest, BrowserPagesCarryTheMd5OfTheGbkPassword) {
  // The p values are the hex digests produced for the given passwords, and the return page is
  // escaped in full. The activation case keeps the endpoint's own query and appends a second '?'.
  ExpectUrls({
      {"single sign-on",
       SingleSignOnUrl("http://p/interface/authsso.php", "a b", "abc", "http://h/x?uid=1&ctg_id=2"),
       "http://p/interface/authsso.php?u=a%20b&p=900150983cd24fb0d6963f7d28e17f72"
       "&r=http%3A%2F%2Fh%2Fx%3Fuid%3D1%26ctg_id%3D2"},
      {"activation", ActivationUrl("http://a/hd/reg.php?entry=photo", "张三", "密码"),
       "http://a/hd/reg.php?entry=photo?u=%D5%C5%C8%FD&p=d2293e30f0c964c5f6242486aa8a483c"},
  });
}

TEST(AlbumRequestsTest, SessionFormsReadTheCurrentEndpointsAndClientVersion) {
  // InitConfig fills the session's endpoint table before Endpoint is read. The expected quota and
  // create URLs are built from whatever that table holds, not from literals.
  CSessionState session;
  session.InitConfig();
  session.SetUid("42");
  session.SetToken("tok");
  session.SetCookie("ck");
  // A page that replaces the login endpoint before the login redirects the next request.
  session.SetLoginEndpoint("http://127.0.0.1:9/login.php");
  // The runtime version is used here because the session-bound forms call ClientVersion
  // themselves.
  std::string cliver = ClientVersion();
  EXPECT_EQ(LoginUrl(session, "demo", "pw"),
            "http://127.0.0.1:9/login.php?name=demo&pass=pw&appname=client&cliver=" + cliver);
  EXPECT_EQ(QuotaUrl(session), session.Endpoint(CSessionState::EndpointSlot::kQuota) +
                                   "?appname=client&uid=42&cliver=" + cliver + "&token=tok");
  // An open album never sends a password, whatever the field held.
  EXPECT_EQ(CreateAlbumUrl(session, "n", "d", false, "secret"),
            session.Endpoint(CSessionState::EndpointSlot::kAlbumCreate) +
                "?appname=client&uid=42&token=tok&specialname=n&specialdesc=d&cliver=" + cliver +
                "&is_pw=0&pw=");
}

}  // namespace
