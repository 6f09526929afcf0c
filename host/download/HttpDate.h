// The Last-Modified date of an answer ("Tue, 15 Nov 1994 08:12:31 GMT").
#pragma once

#include <cstdint>
#include <string_view>

namespace host {

// Reads the date after the first ",": two-digit day, three-letter English
// month (any case; an unknown one counts as January), year, then hh:mm:ss.
// Numbers are read like atoi (leading digits). A missing year gives 2000.
// The result is seconds since 1970-01-01 00:00:00 UTC. False when the text
// has no ",".
bool ParseHttpDate(std::string_view value, int64_t* unix_seconds);

}  // namespace host
