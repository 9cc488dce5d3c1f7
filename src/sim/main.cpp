// velora-sim: the headless, deterministic runner of scenario files.
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "components.h"
#include "platform/assets.h"
#include "platform/format.h"
#include "platform/registry.h"
#include "sim/files.h"
#include "sim/layout_report.h"
#include "state/registry.h"

namespace {

// The fixed texts the command line is built with: name, version, usage and description. The exit
// statuses told here have to agree with what main returns and with runFiles.
velora::cli::Program program() {
  velora::cli::Program p;
  p.name = "velora-sim";
  p.version = VELORA_VERSION;
  p.usage = {"velora-sim FILE...",
             "velora-sim [--assets-dir DIR] [--summary] [--jobs N] FILE...",
             "velora-sim [--assets-dir DIR] --layout WxH SCENE|FILE...",
             "velora-sim --list-components",
             "velora-sim --list-fields",
             "velora-sim --help | --version"};
  p.about = "Runs scenario files headless; exit 0 when every expectation held, 1 when one failed, 2 when a "
            "file is invalid, the game's assets are missing or the command line is wrong. The game's debug "
            "log is echoed to standard error, a line \"log: ...\" each.";
  p.usageAfterErrors = true;
  return p;
}

} // namespace

int main(int argc, char** argv) {
  velora::ComponentRegistry registry;
  // The registry must be filled before it is used below, both to list the component types and to
  // run scenarios.
  velora::registerGameComponents(registry);
  velora::sim::FileRunOptions options;
  // Parsed into a long long of its own and copied into the options after parsing.
  long long jobs = 1;
  bool listComponents = false, listFields = false;
  std::optional<glm::ivec2> layout;
  std::vector<std::string> files;

  velora::cli::CommandLine line(program());
  line.text("--assets-dir", options.assetsDir, "DIR", "a directory",
            "where the game's own scenes are (default: $VELORA_ASSETS_DIR, else beside the program: "
            "../share/velora when installed)");
  line.flag("--summary", options.summary,
            "after each file, tell in words how its runs of the play scene went (score, distance, coins, "
            "level, how each ended, frames per second); the debug log is not echoed");
  line.whole("--jobs", jobs, 1, 1024,
             "run N files at once, on threads of this process; the output is what one at a time gives, "
             "file by file in the order given");
  // This option is what fills layout, and whether layout holds a value later decides between the
  // report and an ordinary run.
  line.option(
      "--layout", "WxH", "WIDTHxHEIGHT, each 16 to 16384",
      "run each scene for one second (or each scenario file through its steps) on a screen of W x H "
      "pixels, then print a line for every button and label it shows: SCENE OBJECT button|label X0 "
      "Y0 X1 Y1, in pixels from the top left",
      [&layout](const std::string& v) { return velora::parseSize(v, layout.emplace().x, layout->y); });
  line.command("--list-components", listComponents, "every component type scenes may name");
  line.command("--list-fields", listFields, "every class-level field, as CLASS.FIELD");
  line.operands(files, "FILE|SCENE");
  // A status from parse means the program ends here with it; without one, the options and operands
  // are ready to use.
  if (const std::optional<int> status = line.parse(argc, argv, std::cout, std::cerr)) return *status;
  // The bounds of 1 to 1024 given to the option make this narrowing lossless.
  options.jobs = static_cast<int>(jobs);

  // Listing comes before the check for files and the search for assets, so it needs neither. With
  // both flags, the components come first and the fields follow in the same text.
  if (listComponents || listFields) {
    std::string list;
    if (listComponents)
      for (const auto& t : registry.types()) list += t->name + "\n";
    if (listFields)
      for (const auto& f : velora::state::classFieldTable()) list += f.name + "\n";
    return line.printed(list, std::cout, std::cerr);
  }
  // An empty command line is an error: the usage goes to standard error, and the status is 2.
  if (files.empty()) {
    std::cerr << line.usage();
    return 2;
  }
  try {
    // The value goes in as the user's directory, or empty when none was given, and comes back as
    // the directory to use. Both kinds of run below read it, so this has to come first.
    options.assetsDir = velora::findAssets(options.assetsDir);
  } catch (const velora::AssetsNotFound& e) {
    std::cerr << "velora-sim: " << e.what() << "\n";
    return 2;
  }
  // The report takes neither the summary flag nor the number of jobs, so these have no effect
  // together with a layout.
  const int status =
      layout ? velora::sim::reportLayout(files, *layout, registry, options.assetsDir, std::cout, std::cerr)
             : velora::sim::runFiles(files, registry, options, std::cout, std::cerr);
  // The larger status wins, so the last call can raise the result of the run but never hide a
  // failure: 1 from the run and 0 from printed still gives 1.
  return std::max(status, line.printed("", std::cout, std::cerr));
}
