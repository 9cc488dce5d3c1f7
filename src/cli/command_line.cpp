/*
 * Declares a program's options to CLI11 and turns what it read into values, or into one error
 * line. Each declaration adds an Entry that ties the CLI11 option to its help text and to a flag
 * variable or a reader. parse() lets CLI11 split the words, then problem() fills the variables and
 * finds the faults CLI11 was told to let through, while translate() rewords those it throws.
 * Entries point at the caller's variables, so all declarations come before parse() and the
 * variables must outlive it.
 */
#include "cli/command_line.h"

#include <ostream>
#include <sstream>

#include "platform/format.h"

namespace velora::cli {

namespace {

constexpr std::size_t kWidth = 80;
constexpr std::size_t kNameColumn = 24; // where an option's description starts

std::string shown(const std::string& value) { return quotedExcerpt(value, 40); }

// A lone "-" is an ordinary word. "--" would count as an option here, so problem() tests for it
// first.
bool looksLikeOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

// "--name=value" names the option "--name".
std::string optionName(const std::string& word) { return word.substr(0, word.find('=')); }

} // namespace

// Runs of spaces in a paragraph shrink to one, and the result has no line break at its end.
std::string wrap(const std::string& text, std::size_t indent, std::size_t width, std::size_t column) {
  std::string out;
  std::istringstream paragraphs(text);
  std::string paragraph;
  bool first = true;
  while (std::getline(paragraphs, paragraph)) {
    if (!first) {
      out += "\n" + std::string(indent, ' ');
      column = indent;
    }
    const std::size_t start = column;
    std::istringstream words(paragraph);
    std::string word;
    while (words >> word) {
      // The 1 is the space before the word: at column 75 a word of 4 letters ends at 80 and fits,
      // and one of 5 moves down. Testing column > start keeps an overlong first word where it is,
      // whole, instead of leaving an empty line.
      if (column > start && column + 1 + word.size() > width) {
        out += "\n" + std::string(indent, ' ');
        column = indent;
      } else if (column > start) {
        out += ' ';
        ++column;
      }
      out += word;
      column += word.size();
    }
    first = false;
  }
  return out;
}

// Removes CLI11's own help flag and lets unknown words through to remaining(), so both are handled
// here. help() expects --help and --version to be the first two entries, in this order.
CommandLine::CommandLine(Program program) : program_(std::move(program)) {
  app_.set_help_flag();
  app_.allow_extras(true);
  CLI::Option* help = app_.add_flag("-h,--help")->disable_flag_override();
  entries_.push_back({help, "--help", "", "", "print this help and exit", {}, &help_, true});
  CLI::Option* version = app_.add_flag("--version")->disable_flag_override();
  entries_.push_back({version, "--version", "", "", "print the version and exit", {}, &version_, true});
}

void CommandLine::flag(const std::string& name, bool& into, const std::string& help) {
  entries_.push_back({app_.add_flag(name)->disable_flag_override(), name, "", "", help, {}, &into, false});
}

void CommandLine::command(const std::string& name, bool& into, const std::string& help) {
  flag(name, into, help);
  // Relies on flag() having just appended the entry.
  entries_.back().command = true;
}

void CommandLine::option(const std::string& name, const std::string& kind, const std::string& expected,
                         const std::string& help, std::function<bool(const std::string&)> read) {
  // TakeAll lets a repeated option through, so that problem() can count the values and word the
  // error.
  CLI::Option* o =
      app_.add_option(name)->type_name(kind)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  entries_.push_back({o, name, kind, expected, help, std::move(read), nullptr, false});
}

void CommandLine::text(const std::string& name, std::string& into, const std::string& kind,
                       const std::string& expected, const std::string& help) {
  // The reader runs later, from problem(), and writes through the captured reference.
  option(name, kind, expected, help, [&into](const std::string& v) {
    into = v;
    return !v.empty();
  });
}

void CommandLine::whole(const std::string& name, long long& into, long long lo, long long hi,
                        const std::string& help) {
  option(name, "N", "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi), help,
         [&into, lo, hi](const std::string& v) { return parseWhole(v, lo, hi, into); });
}

void CommandLine::operands(std::vector<std::string>& into, const std::string& kind) {
  operands_ = &into;
  operandKind_ = kind;
  app_.add_option("operands", into);
}

// CLI11's own words for the two mistakes it stops at: a value missing at the
// end, and a value given to a flag.
std::string CommandLine::translate(const CLI::ParseError& e) const {
  // The option's name is cut from the front of CLI11's message: up to the override phrase if there
  // is one, else up to the first colon. "mute was given a disallowed flag override" gives "mute",
  // then "--mute", and so "--mute: takes no value". If no entry matches, CLI11's text is returned
  // as it is.
  const std::string what = e.what();
  const std::size_t flagAt = what.find(" was given a disallowed flag override");
  std::string named = what.substr(0, flagAt != std::string::npos ? flagAt : what.find(':'));
  if (!named.starts_with('-')) named = "--" + named; // a flag named without its dashes
  for (const Entry& entry : entries_) {
    if (entry.name != named && entry.option->get_name() != named) continue;
    if (flagAt != std::string::npos) return entry.name + ": takes no value";
    if (!entry.kind.empty()) return entry.name + ": expected " + entry.expected;
  }
  return what;
}

// Faults are reported in a fixed order: unknown options, then repeated or unreadable values, then
// a command with company, then stray words. Variables may already be set when a later fault is
// found.
std::string CommandLine::problem() {
  std::vector<std::string> stray; // words that are neither options nor operands
  bool optionsEnded = false;      // after "--", every word is an operand
  for (const std::string& word : app_.remaining()) {
    // Only the first "--" is a separator; a second one is treated as a plain word.
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (optionsEnded && operands_) {
      operands_->push_back(word);
    } else if (!optionsEnded && looksLikeOption(word)) {
      return optionName(word) + ": unknown option";
    } else {
      stray.push_back(word);
    }
  }
  for (const Entry& e : entries_) {
    // A flag's variable is written whether or not the flag was given, so a default of true does
    // not survive. An absent option's reader is not called, and its variable keeps the caller's
    // value.
    if (e.given) {
      *e.given = e.option->count() > 0;
      continue;
    }
    const std::vector<std::string>& values = e.option->results();
    if (values.size() > 1) return e.name + ": given more than once";
    if (values.size() == 1 && !e.read(values[0]))
      return e.name + ": expected " + e.expected + (values[0].empty() ? "" : ", not " + shown(values[0]));
  }
  const bool operandsGiven = operands_ && !operands_->empty();
  std::string alone;
  for (const Entry& e : entries_) {
    // Another command, an operand or a stray word is in the way; ordinary flags and options are
    // not. With --help and --version together, the message names --help, the earlier entry.
    if (!e.command || !*e.given) continue;
    if (!alone.empty() || operandsGiven || !stray.empty())
      return (alone.empty() ? e.name : alone) + " takes no other argument";
    alone = e.name;
  }
  if (!stray.empty()) return "unexpected argument " + shown(stray.front());
  return "";
}

std::optional<int> CommandLine::parse(int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err) {
  try {
    app_.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return usageError(translate(e), err);
  }
  // Comes before help and version, so a mistake beside --help is still an error with status 2.
  if (const std::string p = problem(); !p.empty()) return usageError(p, err);
  if (help_) return printed(help(), out, err);
  if (version_) return printed(program_.name + " " + program_.version + "\n", out, err);
  return std::nullopt;
}

int CommandLine::usageError(const std::string& message, std::ostream& err) const {
  if (program_.usageAfterErrors)
    err << program_.name << ": " << message << "\n" << usage();
  else
    err << program_.name << ": " << message << "; see " << program_.name << " --help\n";
  return 2;
}

// What was printed must have reached standard output, as for any output file.
int CommandLine::printed(const std::string& text, std::ostream& out, std::ostream& err) const {
  out << text;
  // Output may sit in a buffer until now, so a failed write can show only after the flush.
  out.flush();
  if (out) return 0;
  err << program_.name << ": standard output: cannot be written\n";
  return 1;
}

std::string CommandLine::usage() const {
  std::string text;
  // The prefix takes 7 columns, so wrapping starts at column 7. Continuation lines fall under the
  // first argument: for "velora" the indent is 7 + 6 + 1 = 14.
  for (std::size_t i = 0; i < program_.usage.size(); ++i)
    text += std::string(i == 0 ? "usage: " : "       ") +
            wrap(program_.usage[i], 7 + program_.name.size() + 1, kWidth, 7) + "\n";
  return text;
}

std::string CommandLine::help() const {
  std::string text = usage();
  if (!program_.about.empty()) text += "\n" + wrap(program_.about, 0, kWidth) + "\n";
  text += "\nOptions:\n";
  // The program's own options first, then --help and --version.
  std::vector<const Entry*> listed;
  for (std::size_t i = 2; i < entries_.size(); ++i) listed.push_back(&entries_[i]);
  listed.push_back(&entries_[0]);
  listed.push_back(&entries_[1]);
  for (const Entry* entry : listed) {
    const Entry& e = *entry;
    std::string name = "  " + std::string(e.name == "--help" ? "-h, " : "") + e.name;
    if (!e.kind.empty()) name += " " + e.kind;
    // Keeps at least two spaces before the description: "  --frames N" is 12 wide and gets 12
    // spaces, while a name wider than 22 has its description start on the next line.
    name += name.size() + 2 > kNameColumn ? "\n" + std::string(kNameColumn, ' ')
                                          : std::string(kNameColumn - name.size(), ' ');
    text += name + wrap(e.help, kNameColumn, kWidth, kNameColumn) + "\n";
  }
  if (!program_.epilogue.empty()) text += "\n" + wrap(program_.epilogue, 0, kWidth) + "\n";
  return text;
}

} // namespace velora::cli
