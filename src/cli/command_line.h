#pragma once
// The command line of both programs (velora, velora-sim): CLI11 reads the
// words, and every message is the program's own, one line "PROGRAM: ...":
//   --bogus: unknown option          an extra word: unexpected argument "x"
//   --frames: expected a whole number from 1 to 1000000, not "0x10"
//   --scene: given more than once    --mute: takes no value
//   --help takes no other argument   (--help, --version and the commands
//                                     that stand alone take no operand)
// A usage error exits 2. --help and --version print to standard output and
// exit 0, or 1 when it cannot be written. The help fits 80 columns and names
// each value by what it is: DIR, FILE, N, WxH, NAME.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace velora::cli {

struct Program {
  std::string name;    // "velora"
  std::string version; // "0.1.0"
  // The usage lines, without "usage: ": "velora [OPTION]...", ...
  std::vector<std::string> usage;
  std::string about;    // what the program does: wrapped to 80 columns
  std::string epilogue; // after the options: wrapped, one paragraph a line
  // After a usage error's line: the usage lines (velora-sim), or nothing
  // but a pointer to --help on the same line (velora).
  bool usageAfterErrors = false;
};

class CommandLine {
public:
  explicit CommandLine(Program program);

  // --name alone.
  void flag(const std::string& name, bool& into, const std::string& help);
  // --name VALUE or --name=VALUE, once. `kind` names the value in the help;
  // `expected` says what it must be, for the messages; `read` takes it, or
  // gives false when it cannot.
  void option(const std::string& name, const std::string& kind, const std::string& expected,
              const std::string& help, std::function<bool(const std::string&)> read);
  // A path or a name: anything but empty; `expected` for an empty one ("a
  // directory").
  void text(const std::string& name, std::string& into, const std::string& kind, const std::string& expected,
            const std::string& help);
  // A whole number from lo to hi (format.h: parseWhole).
  void whole(const std::string& name, long long& into, long long lo, long long hi, const std::string& help);
  // A command that stands alone (no operand, no other command): --help and
  // --version are built in.
  void command(const std::string& name, bool& into, const std::string& help);
  // The words that are not options, in order; without a call, none is taken.
  void operands(std::vector<std::string>& into, const std::string& kind);

  // Reads the command line. Nothing when the program is to run; else the exit
  // status, the help or version written to `out` or the error to `err`.
  std::optional<int> parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
  // Writes a usage error of the program's own and gives its status (2).
  int usageError(const std::string& message, std::ostream& err) const;
  // "usage: ..." lines, as printed after an error.
  std::string usage() const;
  std::string help() const;
  // Writes `text` to `out`: 0, or 1 with a line on `err` when it could not
  // be written completely.
  int printed(const std::string& text, std::ostream& out, std::ostream& err) const;

private:
  struct Entry {
    CLI::Option* option;
    std::string name, kind; // kind "" for a flag
    std::string expected, help;
    std::function<bool(const std::string&)> read; // a value's reader
    bool* given = nullptr;                        // a flag's or a command's
    bool command = false;
  };
  std::string translate(const CLI::ParseError& e) const;
  // The first problem of what was read, "" when there is none.
  std::string problem();

  Program program_;
  CLI::App app_;
  std::vector<Entry> entries_;
  std::vector<std::string> rawOperands_;
  std::vector<std::string>* operands_ = nullptr;
  std::string operandKind_;
  bool help_ = false, version_ = false;
};

// `text` wrapped to `width` columns from `column` on, every line after the
// first indented by `indent` spaces; a line break in `text` starts a new line.
std::string wrap(const std::string& text, std::size_t indent, std::size_t width = 80, std::size_t column = 0);

} // namespace velora::cli
