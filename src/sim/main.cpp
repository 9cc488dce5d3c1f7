// velora-sim: the headless, deterministic runner of scenario files.
#include <iostream>
#include <string>
#include <vector>

#include "components.h"
#include "platform/assets.h"
#include "platform/registry.h"
#include "sim/scenario.h"
#include "state/registry.h"

namespace {

const char* kUsage = "usage: velora-sim FILE...\n"
                     "       velora-sim [--assets-dir DIR] [--summary] FILE...\n"
                     "       velora-sim --list-components\n"
                     "       velora-sim --list-fields\n"
                     "       velora-sim --help | --version\n";

// What was printed must have reached standard output, as for any output file.
int flushStdout(int status) {
  // Output may still sit in the buffer, so the stream's state tells of a failed write only after
  // the flush.
  std::cout.flush();
  if (std::cout) return status;
  std::cerr << "velora-sim: standard output: cannot be written\n";
  // The larger status wins, so a 2 from an invalid file is not lowered to 1.
  return std::max(status, 1);
}

} // namespace

int main(int argc, char** argv) {
  velora::ComponentRegistry registry;
  velora::registerGameComponents(registry);
  std::vector<std::string> args(argv + 1, argv + argc);
  // Options before the files, in any order: --assets-dir DIR (or
  // --assets-dir=DIR), where the game's own scenes and resources are (default:
  // src/platform/assets.h); --summary.
  std::string assetsDir;
  bool summary = false;
  bool optionGiven = false;
  // Takes options off the front of args until another argument comes, so that afterwards args[0]
  // is the first file or a lone option such as --help.
  while (!args.empty() &&
         (args[0] == "--assets-dir" || args[0].rfind("--assets-dir=", 0) == 0 || args[0] == "--summary")) {
    optionGiven = true;
    if (args[0] == "--summary") {
      summary = true;
      args.erase(args.begin());
      continue;
    }
    // The separate form takes two arguments off: the option here and its directory at the shared
    // erase below. When the option comes last, args is already empty by then, which is why that
    // erase is guarded.
    if (args[0] == "--assets-dir") {
      if (args.size() > 1) assetsDir = args[1];
      args.erase(args.begin());
    } else {
      // 13 is the length of "--assets-dir=".
      assetsDir = args[0].substr(13);
    }
    if (!args.empty()) args.erase(args.begin());
    if (assetsDir.empty()) {
      std::cerr << "velora-sim: --assets-dir: expected a directory\n" << kUsage;
      return 2;
    }
  }
  if (optionGiven && args.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage
              << "Runs scenario files headless; exit 0 when every expectation held, 1 when one\n"
                 "failed, 2 when a file is invalid, the game's assets are missing or the command\n"
                 "line is wrong. The game's own scenes come from --assets-dir, else $VELORA_ASSETS_DIR,\n"
                 "else beside the program (../share/velora when installed).\n"
                 "--summary: after each file, tell in words how its runs of the play scene went\n"
                 "(score, distance, coins, level, how each ended, frames per second); the game's\n"
                 "debug log is not echoed.\n";
    return flushStdout(0);
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "velora-sim " VELORA_VERSION "\n";
    return flushStdout(0);
  }
  if (args.size() == 1 && args[0] == "--list-components") {
    for (const auto& t : registry.types()) std::cout << t->name << "\n";
    return flushStdout(0);
  }
  if (args.size() == 1 && args[0] == "--list-fields") {
    for (const auto& f : velora::state::classFields()) std::cout << f.name << "\n";
    return flushStdout(0);
  }
  // Just the first argument is tested for a leading dash. A single "-" counts as a file name, and
  // "--" is let through so that file names starting with a dash can follow it.
  if (args.empty() || (args[0].size() > 1 && args[0][0] == '-' && args[0] != "--")) {
    if (!args.empty()) {
      // A known option gets this far only with further arguments beside it, hence the different
      // message.
      const bool known = args[0] == "--help" || args[0] == "-h" || args[0] == "--version" ||
                         args[0] == "--list-components" || args[0] == "--list-fields";
      std::cerr << "velora-sim: " << args[0] << (known ? " takes no other argument\n" : ": unknown option\n");
    }
    std::cerr << kUsage;
    return 2;
  }
  // The assets are looked up after the help, version and list options, which therefore work
  // without them.
  const velora::AssetsLookup assets = velora::findAssets(assetsDir);
  if (assets.dir.empty()) {
    std::cerr << "velora-sim: " << assets.error << "\n";
    return 2;
  }
  int status = 0;
  // A failing or invalid file does not stop the ones after it, and the status only rises: a failed
  // expectation, then an invalid file, then a good one end in 2.
  for (const std::string& file : args) {
    if (file == "--") continue;
    try {
      velora::sim::Scenario scenario(file, registry, assets.dir);
      velora::sim::RunLog runs;
      // run() gets a null log without --summary. A result above 0 means that an expectation
      // failed.
      if (scenario.run({}, summary ? &runs : nullptr) > 0) status = std::max(status, 1);
      if (summary) runs.write(std::cout, file);
    } catch (const velora::sim::InvalidScenario& e) {
      std::cerr << e.what() << "\n";
      status = 2;
    } catch (const std::exception& e) {
      // Other errors get the file's name in front, while the message of an InvalidScenario is
      // printed as it is.
      std::cerr << file << ": " << e.what() << "\n";
      status = 2;
    }
  }
  return flushStdout(status);
}
