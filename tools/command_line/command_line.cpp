/*
 * Answers --help and --version, writes text to standard output, and reports errors on standard
 * error behind the program's name. fail hands back the exit status it is given, so a caller can
 * report and return in one statement.
 */
#include "tools/command_line/command_line.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace torvane::tools {

namespace {
bool isOption(const char* argument, std::string_view option) { return argument == option; }
}  // namespace

std::optional<int> answerHelpOrVersion(int argc, char** argv, const ProgramText& program) {
  bool help = false, version = false;
  for (int i = 1; i < argc; ++i) {
    help = help || isOption(argv[i], "--help") || isOption(argv[i], "-h");
    version = version || isOption(argv[i], "--version");
  }
  // Without either option the caller goes on with its arguments; with both, help wins.
  if (!help && !version) return std::nullopt;
  const std::string text =
      help ? std::string(program.help)
           : std::string(program.name) + " " + std::string(program.version) + "\n";
  if (writeStandardOutput(text)) return 0;
  return fail(program.name,
              std::string("cannot write to standard output: ") + std::strerror(errno));
}

std::string printableArgument(std::string_view argument) {
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  for (const char ch : argument) {
    const auto c = static_cast<unsigned char>(ch);
    // Doubled, so that a typed \x1b and a real Escape byte, shown as \x1b below, stay
    // distinguishable.
    if (c == '\\') {
      out += "\\\\";
    } else if (c >= 0x20 && c < 0x7F) {
      out += ch;
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

int fail(std::string_view name, std::string_view message, int status) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
               static_cast<int>(message.size()), message.data());
  return status;
}

int unknownArgument(std::string_view name, std::string_view argument) {
  return fail(name, "unknown argument '" + printableArgument(argument) + "' (try --help)", 2);
}

bool writeStandardOutput(std::string_view text) {
  // An errno left by an earlier call must not pass for the reason of this failure.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // Buffered text can fail as late as the flush, so fwrite's count alone proves nothing.
  const bool flushed = std::fflush(stdout) == 0;
  if (written && flushed && std::ferror(stdout) == 0) return true;
  // answerHelpOrVersion feeds errno to strerror, so a failure needs a nonzero value.
  if (errno == 0) errno = EIO;
  return false;
}

}  // namespace torvane::tools
