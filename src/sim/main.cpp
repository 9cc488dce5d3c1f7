// velora-sim: the headless, deterministic runner of scenario files.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "components.h"
#include "platform/assets.h"
#include "platform/format.h"
#include "platform/registry.h"
#include "sim/files.h"
#include "sim/layout_report.h"
#include "state/registry.h"

namespace {

const char* kUsage = "usage: velora-sim FILE...\n"
                     "       velora-sim [--assets-dir DIR] [--summary] [--jobs N] FILE...\n"
                     "       velora-sim [--assets-dir DIR] --layout WxH SCENE|FILE...\n"
                     "       velora-sim --list-components\n"
                     "       velora-sim --list-fields\n"
                     "       velora-sim --help | --version\n";

// What was printed must have reached standard output, as for any output file.
int flushStdout(int status) {
  std::cout.flush();
  if (std::cout) return status;
  std::cerr << "velora-sim: standard output: cannot be written\n";
  return std::max(status, 1);
}

} // namespace

int main(int argc, char** argv) {
  velora::ComponentRegistry registry;
  velora::registerGameComponents(registry);
  std::vector<std::string> args(argv + 1, argv + argc);
  // Options before the files, in any order: --assets-dir DIR (or
  // --assets-dir=DIR), where the game's own scenes and resources are (default:
  // src/platform/assets.h); --summary; --jobs N (or --jobs=N).
  velora::sim::FileRunOptions options;
  bool optionGiven = false;
  std::optional<glm::ivec2> layout;
  // The value of an option that takes one, "--name VALUE" or "--name=VALUE",
  // taken off the arguments; nothing when the first argument is another.
  auto valueOf = [&args](const std::string& name) -> std::optional<std::string> {
    std::string value;
    if (args[0] == name) {
      if (args.size() > 1) value = args[1];
      args.erase(args.begin(), args.begin() + std::min<std::ptrdiff_t>(2, std::ssize(args)));
    } else if (args[0].rfind(name + "=", 0) == 0) {
      value = args[0].substr(name.size() + 1);
      args.erase(args.begin());
    } else {
      return std::nullopt;
    }
    return value;
  };
  while (!args.empty()) {
    if (args[0] == "--summary") {
      optionGiven = true;
      options.summary = true;
      args.erase(args.begin());
    } else if (const auto dir = valueOf("--assets-dir")) {
      optionGiven = true;
      options.assetsDir = *dir;
      if (options.assetsDir.empty()) {
        std::cerr << "velora-sim: --assets-dir: expected a directory\n" << kUsage;
        return 2;
      }
    } else if (const auto shape = valueOf("--layout")) {
      optionGiven = true;
      layout.emplace();
      if (!velora::parseSize(*shape, layout->x, layout->y)) {
        std::cerr << "velora-sim: --layout: expected WIDTHxHEIGHT, each 16 to 16384\n" << kUsage;
        return 2;
      }
    } else if (const auto jobs = valueOf("--jobs")) {
      optionGiven = true;
      long long n = 0;
      if (!velora::parseWhole(*jobs, 1, 1024, n)) {
        std::cerr << "velora-sim: --jobs: expected a whole number from 1 to 1024\n" << kUsage;
        return 2;
      }
      options.jobs = static_cast<int>(n);
    } else {
      break;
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
                 "debug log is not echoed.\n"
                 "--jobs N: run N files at once, on threads of this process; the output is what\n"
                 "one at a time gives, file by file in the order given.\n"
                 "--layout WxH: run each scene for one second (or each scenario file through its\n"
                 "steps) on a screen of W x H pixels, then print a line for every button and label\n"
                 "it shows: SCENE OBJECT button|label X0 Y0 X1 Y1, pixels from the top left.\n";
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
    for (const auto& f : velora::state::classFieldTable()) std::cout << f.name << "\n";
    return flushStdout(0);
  }
  if (args.empty() || (args[0].size() > 1 && args[0][0] == '-' && args[0] != "--")) {
    if (!args.empty()) {
      const bool known = args[0] == "--help" || args[0] == "-h" || args[0] == "--version" ||
                         args[0] == "--list-components" || args[0] == "--list-fields";
      std::cerr << "velora-sim: " << args[0] << (known ? " takes no other argument\n" : ": unknown option\n");
    }
    std::cerr << kUsage;
    return 2;
  }
  try {
    options.assetsDir = velora::findAssets(options.assetsDir);
  } catch (const velora::AssetsNotFound& e) {
    std::cerr << "velora-sim: " << e.what() << "\n";
    return 2;
  }
  std::erase(args, "--");
  if (layout)
    return flushStdout(
        velora::sim::reportLayout(args, *layout, registry, options.assetsDir, std::cout, std::cerr));
  return flushStdout(velora::sim::runFiles(args, registry, options, std::cout, std::cerr));
}
