/*
 * Registers the /_test/ control endpoints on a Router; they change state held in the
 * ServiceContext given at construction. The fault endpoint turns its query into the key=value
 * items that FaultInjector::Set parses. The clear and words endpoints forward one query value. The
 * redirect endpoint answers a 3xx to a path on this service, and the stats endpoint reports
 * counters read from the AlbumStore. Control answers are plain text, "+OK" on success or "-ERROR:"
 * with a reason.
 */
#include "tools/album-service/TestControlEndpoints.h"

#include <algorithm>

#include "tools/album-service/Endpoints.h"
#include "tools/album-service/QueryString.h"
#include "tools/album-service/XmlAnswer.h"

namespace albumservice {

// Sums the picture count that QuotaOf reports for each user. Uploads still waiting for
// registration are counted separately, as pending_uploads. Each counter is one "name=value" line
// ending in "\n".
std::string TestControlEndpoints::Stats(AlbumStore& store) {
  long long pictures = 0;
  for (const User& user : store.AllUsers()) pictures += store.QuotaOf(user.id).pictures;
  return "fail_gif=" + std::to_string(store.Counter("fail_gif")) +
         "\nusers=" + std::to_string(store.AllUsers().size()) + "\npictures=" + std::to_string(pictures) +
         "\npending_uploads=" + std::to_string(store.PendingUploads().size()) + "\n";
}

void TestControlEndpoints::Register(Router& router) {
  router.Get(paths::kTestFault,
             [this](const httplib::Request& request, const std::string&, httplib::Response& response) {
               QueryString query = QueryString::FromTarget(request.target);
               std::string items;
               // Every query key except path becomes an item, so "?path=/x&status=503&times=2"
               // gives "status=503,times=2,". The trailing comma leaves an empty item, which Set
               // skips.
               for (const auto& [key, value] : query.pairs()) {
                 if (key != "path") items += key + "=" + value + ",";
               }
               std::string error;
               // Set refuses an empty path or any unknown key or bad number as a whole, so the
               // request gets 400 and the stored faults stay as they were.
               if (!context_.faults.Set(query.Value("path"), items, error)) {
                 response.status = 400;
                 response.set_content("-ERROR:" + error, kTextType);
                 return;
               }
               response.set_content("+OK", kTextType);
             });
  router.Get(paths::kTestClear,
             [this](const httplib::Request& request, const std::string&, httplib::Response& response) {
               // An empty path clears every fault, "*" included.
               context_.faults.Clear(QueryString::FromTarget(request.target).Value("path"));
               response.set_content("+OK", kTextType);
             });
  router.Get(paths::kTestWords,
             [this](const httplib::Request& request, const std::string&, httplib::Response& response) {
               context_.words.Add(QueryString::FromTarget(request.target).Value("add"));
               response.set_content("+OK", kTextType);
             });
  router.Get(paths::kTestRedirect,
             [](const httplib::Request& request, const std::string&, httplib::Response& response) {
               QueryString query = QueryString::FromTarget(request.target);
               std::string to = query.Value("to");
               // Without a status key the redirect uses 302.
               long long status = query.Number("status").value_or(302);
               // Only a path of this service, and nothing that could end the Location header.
               bool plain = to.size() > 1 && to[0] == '/' && to[1] != '/' && to[1] != '\\' &&
                            std::none_of(to.begin(), to.end(), [](char c) {
                              return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
                            });
               // For example "/download/a.exe" passes. A bare "/", a value starting "//" (which a
               // client reads as another host), a backslash as second character, and any value
               // with a space or control byte are refused. The status must also lie within 300 to
               // 399.
               if (!plain || status < 300 || status > 399) {
                 response.status = 400;
                 response.set_content("-ERROR:redirect needs to=/PATH and a 3xx status", kTextType);
                 return;
               }
               // set_redirect puts `to` in the Location header and sets the status.
               response.set_redirect(to, static_cast<int>(status));
             });
  router.Get(paths::kTestStats,
             [this](const httplib::Request&, const std::string&, httplib::Response& response) {
               response.set_content(Stats(context_.store), kTextType);
             });
}

}  // namespace albumservice
