// The terminal, where there is one: whether a stream is one, its width, a
// yes/no question, and a password read without echo.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace tessel_upload {

// Whether the stream is a terminal.
bool IsTerminal(std::FILE* stream);

// Whether a line may be rewritten in place on the stream: a terminal whose TERM is not "dumb".
bool CanRewriteLine(std::FILE* stream);

// The stream's terminal width in columns (80 when it cannot be told).
int TerminalColumns(std::FILE* stream);

// Asks on standard error and reads the answer from standard input; "y",
// "yes" and "是" are yes, anything else (or the end of input) is no.
bool AskYesNo(const std::string& question);

// Reads one line from standard input without its line end; none at the end of input.
std::optional<std::string> ReadLine();

// Prompts on standard error and reads a line without echo when standard input is a terminal.
std::optional<std::string> ReadPassword(const std::string& prompt);

// Gives the terminal its echo back if a password prompt took it (safe from
// any thread, for an exit in the middle of the prompt).
void RestoreTerminal();

}  // namespace tessel_upload
