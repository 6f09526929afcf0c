// The subcommands of tessel-lab. Each lives in a file of its own under
// commands/ and registers itself there:
//
//   TESSEL_LAB_COMMAND(kLogin, "login", "[--user NAME]", "the login dialog", RunLogin);
//
// main() parses the options every subcommand shares (--service,
// --start-service, --png) and hands the rest to the subcommand.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessellab {

struct LabContext {
  // The album service the windows talk to ("http://127.0.0.1:18741").
  std::string service_url;
  // --png OUT: write a picture of the window as painted and end; empty:
  // show the window until it is closed.
  std::string png;
  // The subcommand's own arguments, after its name.
  std::vector<std::string> args;
};

// Runs a subcommand; the program's exit status (2 for arguments it does not take).
using LabRun = int (*)(LabContext& context);

struct LabCommand {
  const char* name;
  // Its own arguments, for the usage text ("N" for "skin N").
  const char* arguments;
  const char* summary;
  LabRun run;
};

// Adds a subcommand to the program; answers true so that it can initialise a
// static. A second command of the same name is refused (false).
bool RegisterCommand(const LabCommand& command);
// The subcommand called `name`, or null.
const LabCommand* FindCommand(std::string_view name);
// Every subcommand, sorted by name.
std::vector<LabCommand> Commands();

}  // namespace tessellab

#define TESSEL_LAB_COMMAND(variable, name, arguments, summary, run) \
  [[maybe_unused]] static const bool variable =                     \
      ::tessellab::RegisterCommand(::tessellab::LabCommand{name, arguments, summary, run})
