/*
 * Appends printf-style text by measuring it with a first vsnprintf pass, then writing it straight
 * into the string's tail with a second pass.
 */
#include "skin/DumpFormat.h"

#include <cstdarg>
#include <cstdio>

namespace VELL {

void AppendFormat(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf pass uses up the argument list, so the second pass needs this copy.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (length > 0) {
    const size_t start = out.size();
    // One extra byte holds the terminating null that vsnprintf writes, and the next resize drops
    // it.
    out.resize(start + static_cast<size_t>(length) + 1);
    std::vsnprintf(out.data() + start, static_cast<size_t>(length) + 1, format, again);
    out.resize(start + static_cast<size_t>(length));
  }
  va_end(again);
}

}  // namespace VELL
