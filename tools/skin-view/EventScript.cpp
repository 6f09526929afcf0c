/*
 * Parses the skin-view mouse script. ParseEventScript splits the text at ';', trims each part and
 * skips empty ones; ParseStep matches the first word against the verb table; ParsePair reads the
 * two numbers of a point or size. Parsing stops at the first bad step, and steps then keeps the
 * steps read before it.
 */
#include "tools/skin-view/EventScript.h"

#include <charconv>

namespace skinview {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool ParseInt(std::string_view text, int* value) {
  text = Trim(text);
  if (text.empty()) return false;
  // from_chars accepts a leading minus but no plus sign or spaces, hence the Trim first; the end
  // check rejects trailing text such as "12px", and an out-of-range number fails with an error
  // code.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

struct Verb {
  const char* name;
  StepKind kind;
  bool takes_point;
};

constexpr Verb kVerbs[] = {
    {"move", StepKind::kMove, true},   {"down", StepKind::kDown, true},
    {"up", StepKind::kUp, true},       {"dblclick", StepKind::kDoubleClick, true},
    {"hover", StepKind::kHover, true}, {"leave", StepKind::kLeave, false},
    {"resize", StepKind::kResize, true},
};

bool ParseStep(std::string_view text, ScriptStep* step) {
  const size_t space = text.find_first_of(" \t");
  const std::string_view verb = text.substr(0, space);
  const std::string_view rest = space == std::string_view::npos ? std::string_view() : Trim(text.substr(space));
  for (const Verb& known : kVerbs) {
    if (verb != known.name) continue;
    step->kind = known.kind;
    // "leave" must have nothing after it; the other verbs need a pair, so "down 10, 20" gives x=10
    // and y=20 because each number is trimmed.
    return known.takes_point ? ParsePair(rest, &step->x, &step->y) : rest.empty();
  }
  return false;
}

}  // namespace

bool ParsePair(std::string_view text, int* first, int* second) {
  // Only the first comma splits, so "1,2,3" fails since "2,3" is not a number.
  const size_t comma = text.find(',');
  return comma != std::string_view::npos && ParseInt(text.substr(0, comma), first) &&
         ParseInt(text.substr(comma + 1), second);
}

bool ParseEventScript(std::string_view text, std::vector<ScriptStep>* steps, std::string* error) {
  steps->clear();
  while (!text.empty()) {
    const size_t end = text.find(';');
    const std::string_view part = Trim(text.substr(0, end));
    // text advances before the empty check, so ";;" and a trailing ';' are skipped rather than
    // treated as bad steps.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (part.empty()) continue;
    ScriptStep step;
    if (!ParseStep(part, &step)) {
      *error = "cannot read the step \"" + std::string(part) + "\"";
      return false;
    }
    steps->push_back(step);
  }
  return true;
}

}  // namespace skinview
