// velora-sim: the headless, deterministic runner of scenario files.
#include <iostream>
#include <string>
#include <vector>

#include "components.h"
#include "platform/registry.h"
#include "sim/scenario.h"
#include "state/registry.h"

int main(int argc, char** argv) {
  velora::ComponentRegistry registry;
  velora::registerGameComponents(registry);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--list-components") {
    for (const auto& t : registry.types()) std::cout << t->name << "\n";
    return 0;
  }
  if (args.size() == 1 && args[0] == "--list-fields") {
    for (const auto& f : velora::state::classFields()) std::cout << f.name << "\n";
    return 0;
  }
  if (args.empty() || (args[0].size() > 1 && args[0][0] == '-' && args[0] != "--")) {
    std::cerr << "usage: velora-sim FILE...\n"
                 "       velora-sim --list-components\n"
                 "       velora-sim --list-fields\n";
    return 2;
  }
  int status = 0;
  for (const std::string& file : args) {
    if (file == "--") continue;
    try {
      velora::sim::Scenario scenario(file, registry);
      if (scenario.run() > 0) status = std::max(status, 1);
    } catch (const velora::sim::InvalidScenario& e) {
      std::cerr << e.what() << "\n";
      status = 2;
    } catch (const std::exception& e) {
      std::cerr << file << ": " << e.what() << "\n";
      status = 2;
    }
  }
  return status;
}
