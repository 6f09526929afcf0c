// Why a service cannot be reached: after a request got no answer, a direct
// connection to its host tells "connection refused" from "no such host" from
// a timeout, so that the user is not told the password was wrong.
#pragma once

#include <string>

namespace tessel_upload {

// "host:port" of an http:// or https:// URL (port 80 or 443 by default).
std::string HostAndPort(const std::string& url);

// Connects to the URL's host and port within a few seconds; empty when that
// works, else the reason ("Connection refused", "Name or service not known").
std::string ReachProblem(const std::string& url);

}  // namespace tessel_upload
