/*
 * Turns a command line into stages in two passes: the line is cut at pipes first, then each piece
 * loses its redirections before its name and arguments are read. Quotes are honoured in both
 * passes and stay in the text until the words are read, since that is where they are removed and
 * recorded. An empty result means a blank line, while nullopt means a syntax error.
 */
#include "torvane/console/shell/shell_parser.hpp"

namespace torvane::console {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The pieces of a line between "|" outside double quotes.
std::vector<std::string_view> splitPipes(std::string_view line) {
  std::vector<std::string_view> pieces;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '|' && !quoted) {
      pieces.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  // The tail is added even when empty, so "a |" gives two pieces and the second is later refused
  // as a stage without a command.
  pieces.push_back(line.substr(start));
  return pieces;
}

// Reads one word from text[i..]: a run of characters up to a blank (or, when `stopAtRedirect`,
// up to "<" or ">"), double quotes keeping blanks and removed; `hadQuotes` tells whether
// it held any.
std::string readWord(std::string_view text, std::size_t& i, bool stopAtRedirect,
                     bool* hadQuotes = nullptr) {
  std::string word;
  bool quoted = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      quoted = !quoted;
      if (hadQuotes != nullptr) *hadQuotes = true;
      continue;
    }
    if (!quoted && (isBlank(c) || (stopAtRedirect && (c == '<' || c == '>')))) break;
    word.push_back(c);
  }
  return word;
}

std::vector<std::string> splitWords(std::string_view text, std::vector<std::size_t>& quoted) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i >= text.size()) break;
    const std::size_t before = i;
    bool hadQuotes = false;
    std::string w = readWord(text, i, false, &hadQuotes);
    // Tests the position, not the word: "" moves i by two and so counts as an empty argument.
    if (i > before) {
      if (hadQuotes) quoted.push_back(words.size());
      words.push_back(std::move(w));
    }
  }
  return words;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// One stage: redirections taken out, then name and arguments.
std::optional<ShellStage> parseStage(std::string_view text) {
  ShellStage stage;
  std::string rest;
  bool redirected = false;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    // Tracks quotes only for text that goes to rest; those around a redirection's file name are
    // consumed by readWord and never reach this flag.
    if (c == '"') quoted = !quoted;
    if (quoted || (c != '<' && c != '>')) {
      rest.push_back(c);
      ++i;
      continue;
    }
    const bool append = c == '>' && i + 1 < text.size() && text[i + 1] == '>';
    i += append ? 2 : 1;
    while (i < text.size() && isBlank(text[i])) ++i;
    std::string file = readWord(text, i, true);
    if (file.empty()) return std::nullopt;
    if (c == '<') {
      stage.inputFile = std::move(file);
    } else {
      stage.outputFile = std::move(file);
      stage.append = append;
    }
    redirected = true;
    // The blank keeps the words on both sides apart: "dir>f x" leaves "dir", two blanks and "x".
    rest.push_back(' ');
  }

  const std::string_view command = trimmed(rest);
  if (command.empty()) {
    if (redirected) return std::nullopt;
    return stage;  // empty: the caller decides
  }
  if (command.size() == 2 && isLetter(command[0]) && command[1] == ':') {
    stage.name = std::string(command);
    return stage;
  }
  constexpr std::string_view kNameEnds = " \t\\/.\",;=+";
  // The character that ends the name stays with the arguments: "cd.." gives "cd" and "..",
  // "sort/R" gives "sort" and "/R".
  std::size_t end = command.find_first_of(kNameEnds);
  if (end == 0) end = command.find_first_of(" \t");  // ".\x": the first word is the name
  if (end == std::string_view::npos) end = command.size();
  stage.name = std::string(command.substr(0, end));
  stage.args = splitWords(command.substr(end), stage.quotedArgs);
  return stage;
}

}  // namespace

std::optional<std::vector<ShellStage>> parseCommandLine(std::string_view line) {
  std::vector<ShellStage> stages;
  const auto pieces = splitPipes(line);
  for (const auto piece : pieces) {
    auto stage = parseStage(piece);
    if (!stage) return std::nullopt;
    if (stage->name.empty()) {
      // A blank piece is harmless only when it is the whole line; beside a pipe it would leave a
      // neighbour without a partner.
      if (pieces.size() > 1) return std::nullopt;  // "a | | b", "| b"
      continue;                                    // a blank line
    }
    stages.push_back(std::move(*stage));
  }
  return stages;
}

}  // namespace torvane::console
