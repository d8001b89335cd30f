/*
 * Works through a program's command line in stages that share one convention: an empty result
 * means go on, a number is the exit status to end with. takeArguments answers help and version
 * first, then takeMachineOptions moves the machine options from argv into the options struct and
 * lets the environment fill what is left. That order matters, because the environment step tells
 * what an option gave by looking at the slots and drives already filled. Refusals go through fail
 * to standard error, with user text passed through printableArgument.
 */
#include "torvane/program/command_line.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace torvane::program {

namespace {
bool isOption(const char* argument, std::string_view option) { return argument == option; }
}  // namespace

std::optional<int> answerHelpOrVersion(int argc, char** argv, const ProgramText& program) {
  bool help = false, version = false;
  for (int i = 1; i < argc; ++i) {
    help = help || isOption(argv[i], "--help") || isOption(argv[i], "-h");
    version = version || isOption(argv[i], "--version");
  }
  if (!help && !version) return std::nullopt;
  const std::string text =
      help ? std::string(program.help)
           : std::string(program.name) + " " + std::string(program.version) + "\n";
  // On failure writeStandardOutput leaves errno nonzero, so the message below has a reason to
  // name.
  if (writeStandardOutput(text)) return 0;
  return fail(program.name,
              std::string("cannot write to standard output: ") + std::strerror(errno));
}

std::string printableArgument(std::string_view argument) {
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  for (const char ch : argument) {
    // Where char is signed, a byte from 0x80 up would be negative, and the shift below would index
    // outside kHex. As unsigned, C3 A9 gives \xc3\xa9.
    const auto c = static_cast<unsigned char>(ch);
    // Doubling the backslash keeps a typed \x1b, shown as \\x1b, distinct from a real escape byte,
    // shown as \x1b.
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
  // A string_view need not end in a zero byte, so the lengths are passed as precisions.
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
               static_cast<int>(message.size()), message.data());
  return status;
}

int unknownArgument(std::string_view name, std::string_view argument) {
  return fail(name, "unknown argument '" + printableArgument(argument) + "' (try --help)", 2);
}

namespace {
bool isFile(const char* path) {
  struct stat st {};
  // stat follows symbolic links, so a link to a regular file counts as a file.
  return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}
bool isFolder(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}
// A folder drive is mounted by its absolute path (the platform takes no other): a relative
// one is made absolute here, against the directory the program was started in.
std::string absoluteFolder(const std::string& folder) {
  std::error_code ec;
  // The error_code form reports failure through ec instead of throwing; the folder is then passed
  // on as it was given.
  const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
  return ec ? folder : absolute.string();
}
char upperLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The refusals, the same for an option and for the environment variable it stands for.
std::string noImage(std::string_view image, char drive) {
  return "no image file '" + printableArgument(image) + "' for drive " + drive + ":";
}
std::string noFolder(std::string_view folder, char drive) {
  return "no folder '" + printableArgument(folder) + "' for drive " + drive + ":";
}

// Unset and empty both come back as an empty string, so callers need only one test.
std::string variable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value != nullptr ? std::string(value) : std::string();
}

// The variables for what no option gave, read once into the options; empty counts as not
// set.
std::optional<int> readMachineEnvironment(std::string_view name, platform::MachineOptions& m) {
  for (const char drive : {'A', 'B'}) {
    auto& slot = drive == 'A' ? m.floppyA : m.floppyB;
    // A floppy given as an option already fills its slot, so the variable is not even checked and
    // a bad path in it does no harm.
    if (slot) continue;
    const std::string image = variable(std::string("TORVANE_FLOPPY_") + drive);
    if (image.empty()) continue;
    if (!isFile(image.c_str())) return fail(name, noImage(image, drive), 2);
    const bool readOnly = std::getenv((std::string("TORVANE_FLOPPY_") + drive + "_RO").c_str());
    slot = platform::MachineOptions::FloppyImage{image, readOnly};
  }
  for (char drive = 'D'; drive <= 'Z'; ++drive) {
    // Letters in folderDrives are upper case by now, so an option d:=/tmp also keeps
    // TORVANE_DRIVE_D from being read.
    const bool given = std::any_of(m.folderDrives.begin(), m.folderDrives.end(),
                                   [&](const auto& f) { return f.letter == drive; });
    if (given) continue;
    const std::string folder = variable(std::string("TORVANE_DRIVE_") + drive);
    if (folder.empty()) continue;
    if (!isFolder(folder.c_str())) return fail(name, noFolder(folder, drive), 2);
    m.folderDrives.push_back({drive, absoluteFolder(folder)});
  }
  return std::nullopt;
}
}  // namespace

std::optional<int> takeMachineOptions(int& argc, char** argv, std::string_view name,
                                      ProgramOptions& out) {
  platform::MachineOptions& m = out.machine;
  // Arguments that stay are shifted down over the ones taken; kept never passes i, so no unread
  // argument is overwritten. With prog --drive D:=/tmp x, x moves to argv[1] and argc becomes 2.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--no-pointer") {
      out.mousePointer = false;
    } else if (a == "--floppy-a" || a == "--floppy-b") {
      if (i + 1 >= argc) return fail(name, std::string(a) + " needs an image file (try --help)", 2);
      // The next argument is the value whatever it looks like, so an option name standing here is
      // taken as a file name.
      const char* image = argv[++i];
      const char drive = a == "--floppy-a" ? 'A' : 'B';
      if (!isFile(image)) return fail(name, noImage(image, drive), 2);
      (drive == 'A' ? m.floppyA : m.floppyB) = platform::MachineOptions::FloppyImage{image, false};
    } else if (a == "--drive") {
      if (i + 1 >= argc) return fail(name, "--drive needs L:=DIR (try --help)", 2);
      const std::string_view mount = argv[++i];
      const char letter = mount.empty() ? 0 : upperLetter(mount[0]);
      // The length test must come first: substr(1, 2) throws on an empty string. The shortest
      // mount that passes has four characters, such as D:=x; D:= alone is refused.
      if (mount.size() < 4 || letter < 'D' || letter > 'Z' || mount.substr(1, 2) != ":=") {
        return fail(
            name,
            "--drive wants L:=DIR with L one of D to Z, not '" + printableArgument(mount) + "'", 2);
      }
      const std::string folder(mount.substr(3));
      if (!isFolder(folder.c_str())) return fail(name, noFolder(folder, letter), 2);
      // The last mount of a letter wins: after D:=/a and d:=/b only /b is left, so the list holds
      // one entry per letter.
      std::erase_if(m.folderDrives, [&](const auto& f) { return f.letter == letter; });
      m.folderDrives.push_back({letter, absoluteFolder(folder)});
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  return readMachineEnvironment(name, m);
}

std::optional<int> takeArguments(int& argc, char** argv, const ProgramText& program,
                                 ProgramOptions& options) {
  // Because this comes first, --help still works beside a machine option that would be refused.
  if (const auto status = answerHelpOrVersion(argc, argv, program)) return status;
  return takeMachineOptions(argc, argv, program.name, options);
}

bool writeStandardOutput(std::string_view text) {
  // Cleared so that a failure is not blamed on an error left over from an earlier call.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // fwrite may only fill the buffer; an error such as a full disk can show up first at the flush.
  const bool flushed = std::fflush(stdout) == 0;
  if (written && flushed && std::ferror(stdout) == 0) return true;
  // A failure that set no errno is reported as an input/output error, so callers can rely on a
  // nonzero value.
  if (errno == 0) errno = EIO;
  return false;
}

}  // namespace torvane::program
