#pragma once
// The game's components, handed to the engine by the programs that run it.
namespace velora {

class ComponentRegistry;

// Every component type that scenes may name, subsystem by subsystem.
void registerGameComponents(ComponentRegistry& registry);

// Each subsystem registers its own components (its folder's components.cpp).
namespace run {
void registerComponents(ComponentRegistry& registry);
}
namespace vehicle {
void registerComponents(ComponentRegistry& registry);
}
namespace track {
void registerComponents(ComponentRegistry& registry);
}
namespace pickups {
void registerComponents(ComponentRegistry& registry);
}
namespace menus {
void registerComponents(ComponentRegistry& registry);
}
namespace displays {
void registerComponents(ComponentRegistry& registry);
}
namespace hangar {
void registerComponents(ComponentRegistry& registry);
}
namespace audio {
void registerComponents(ComponentRegistry& registry);
}
namespace scenery {
void registerComponents(ComponentRegistry& registry);
}
namespace ads {
void registerComponents(ComponentRegistry& registry);
}
namespace daily {
void registerComponents(ComponentRegistry& registry);
}
namespace options {
void registerComponents(ComponentRegistry& registry);
}

} // namespace velora
