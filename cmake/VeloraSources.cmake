# The game's libraries, one source list each, for the native build and the
# browser build (src/web) alike.
set(VELORA_SRC ${PROJECT_SOURCE_DIR}/src)

# The engine (src/platform), the class-level fields and the components.
file(GLOB_RECURSE VELORA_CORE_SOURCES CONFIGURE_DEPENDS
  ${VELORA_SRC}/platform/*.cpp ${VELORA_SRC}/state/*.cpp ${VELORA_SRC}/run/*.cpp ${VELORA_SRC}/vehicle/*.cpp
  ${VELORA_SRC}/track/*.cpp ${VELORA_SRC}/pickups/*.cpp ${VELORA_SRC}/menus/*.cpp ${VELORA_SRC}/displays/*.cpp
  ${VELORA_SRC}/hangar/*.cpp ${VELORA_SRC}/audio/*.cpp ${VELORA_SRC}/ads/*.cpp ${VELORA_SRC}/scenery/*.cpp
  ${VELORA_SRC}/daily/*.cpp ${VELORA_SRC}/options/*.cpp ${VELORA_SRC}/components.cpp)
# The preference store on SQLite, native only: the browser keeps it in
# IndexedDB (Node: in memory).
set(VELORA_SQLITE_STORE_SOURCES ${VELORA_SRC}/platform/sqlite_store.cpp)
list(REMOVE_ITEM VELORA_CORE_SOURCES ${VELORA_SQLITE_STORE_SOURCES})

# The autopilot: plays the play scene through the input.
file(GLOB VELORA_AUTOPILOT_SOURCES CONFIGURE_DEPENDS ${VELORA_SRC}/autopilot/*.cpp)

# The scenario runner without its main: velora-sim, the desktop game's replays
# and recordings, and the tests use it. Its store on SQLite is native only.
file(GLOB VELORA_SIM_SOURCES CONFIGURE_DEPENDS ${VELORA_SRC}/sim/*.cpp)
set(VELORA_SIM_MAIN ${VELORA_SRC}/sim/main.cpp)
set(VELORA_SIM_SQLITE_SOURCES ${VELORA_SRC}/sim/storage_sqlite.cpp)
list(REMOVE_ITEM VELORA_SIM_SOURCES ${VELORA_SIM_MAIN} ${VELORA_SIM_SQLITE_SOURCES})

# The command line of both programs (CLI11 underneath).
set(VELORA_CLI_SOURCES ${VELORA_SRC}/cli/command_line.cpp)

# The game's libraries and programs (the targets that playing needs).
set(VELORA_GAME_TARGETS velora_core velora_autopilot velora_sim velora_cli velora-sim velora_sound velora_render velora_client
  velora_desktop velora)
# With VELORA_UNITY_BUILD they compile a batch of files at a time, so a name in
# an unnamed namespace must be unique across its library, not only its file.

# An installed program finds its assets by this path from its own directory
# (src/platform/assets.h), so a prefix moved whole still works.
set(VELORA_ASSETS_INSTALLED ${CMAKE_INSTALL_FULL_DATADIR}/velora)
file(RELATIVE_PATH VELORA_DATA_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}" "${VELORA_ASSETS_INSTALLED}")

# velora_core: the engine and the components, with what both builds share;
# each build then links its own Bullet (and, natively, SQLite).
function(velora_add_core)
  add_library(velora_core STATIC ${VELORA_CORE_SOURCES} ${ARGN})
  target_include_directories(velora_core PUBLIC ${VELORA_SRC})
  target_link_libraries(velora_core PUBLIC velora_flags)
  target_compile_definitions(velora_core PUBLIC GLM_FORCE_XYZW_ONLY VELORA_VERSION="${PROJECT_VERSION}")
  target_compile_definitions(velora_core PRIVATE VELORA_DATA_FROM_BIN="${VELORA_DATA_FROM_BIN}")
endfunction()

# Turns the unity build on for the game's targets; called once every
# directory is added.
function(velora_unity_build)
  if(NOT VELORA_UNITY_BUILD)
    return()
  endif()
  foreach(target ${VELORA_GAME_TARGETS})
    if(TARGET ${target})
      # 16 files a batch (CMake's default is 8): a first build on two cores
      # an eighth faster, with batches enough to keep more cores busy.
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    endif()
  endforeach()
endfunction()
