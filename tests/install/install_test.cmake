# Installs the build into a staging DESTDIR and into a fresh prefix, then runs
# the installed programs with a fresh environment from elsewhere: they must
# play the prefix's own share/velora, and say where they looked when it is
# gone, never falling back to the build's source tree.
#   cmake -DBUILD=DIR -DOUT=DIR -DHERE=DIR -DGAME=ON|OFF -P install_test.cmake
cmake_minimum_required(VERSION 3.25)
set(app io.github.velora.velora)

function(fail)
  string(JOIN "" msg ${ARGN})
  message(FATAL_ERROR "install test: ${msg}")
endfunction()

# Runs a command with a fresh environment (HOME in OUT) from OUT; sets
# rc, out and err in the caller.
function(run)
  execute_process(COMMAND env -i HOME=${OUT}/home PATH=/usr/bin:/bin ASAN_OPTIONS=detect_leaks=0
                          SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ${ARGN}
    WORKING_DIRECTORY ${OUT} RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE e)
  set(rc "${r}" PARENT_SCOPE)
  set(out "${o}" PARENT_SCOPE)
  set(err "${e}" PARENT_SCOPE)
endfunction()

function(expect_rc want what)
  if(NOT rc STREQUAL "${want}")
    fail("${what}: exit ${rc}, expected ${want}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
endfunction()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/home)

# 1. DESTDIR: everything lands under the staging directory, where a desktop finds it.
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${OUT}/stage ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
  RESULT_VARIABLE r OUTPUT_QUIET ERROR_VARIABLE e)
if(r)
  fail("cmake --install with DESTDIR: ${e}")
endif()
set(stage ${OUT}/stage/usr)
set(files bin/velora-sim share/velora/scenes/build.json share/velora/scenes/Game.json
  share/velora/demo/demo_run.json share/applications/${app}.desktop
  share/icons/hicolor/scalable/apps/${app}.svg share/metainfo/${app}.metainfo.xml
  share/man/man6/velora.6 share/man/man6/velora-sim.6 share/doc/velora/LICENSE)
if(GAME)
  list(APPEND files bin/velora)
endif()
foreach(f ${files})
  if(NOT EXISTS ${stage}/${f})
    fail("DESTDIR install lacks ${f}")
  endif()
endforeach()
file(GLOB_RECURSE markers ${OUT}/stage/velora-build-assets)
if(markers)
  fail("the build tree's asset pointer was installed: ${markers}")
endif()

# The files a desktop reads are valid, where the validators are installed.
find_program(DESKTOP_VALIDATE desktop-file-validate)
if(DESKTOP_VALIDATE)
  execute_process(COMMAND ${DESKTOP_VALIDATE} ${stage}/share/applications/${app}.desktop
    RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE e)
  if(r OR o)
    fail("desktop entry: ${o}${e}")
  endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${stage}/share/metainfo/${app}.metainfo.xml
    RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE e)
  if(r)
    fail("metainfo: ${o}${e}")
  endif()
endif()
find_program(GROFF groff)
if(GROFF)
  foreach(page velora.6 velora-sim.6)
    execute_process(COMMAND ${GROFF} -man -ww -z ${stage}/share/man/man6/${page}
      RESULT_VARIABLE r ERROR_VARIABLE e)
    if(r OR e)
      fail("manual page ${page}: ${e}")
    endif()
  endforeach()
endif()

# 2. A prefix of its own, with a scene that only the prefix has.
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${OUT}/prefix
  RESULT_VARIABLE r OUTPUT_QUIET ERROR_VARIABLE e)
if(r)
  fail("cmake --install --prefix: ${e}")
endif()
set(prefix ${OUT}/prefix)
set(assets ${prefix}/share/velora)
file(COPY ${HERE}/installcheck.json DESTINATION ${assets}/scenes)
set(scenario ${HERE}/installed_game.json)

run(${prefix}/bin/velora-sim ${scenario})
expect_rc(0 "installed velora-sim on the prefix's scenes")
run(${prefix}/bin/velora-sim ${assets}/demo/demo_run.json)
expect_rc(0 "installed velora-sim playing the installed demo run")
if(GAME)
  run(${prefix}/bin/velora --scene installcheck --size 160x90 --frames 2 --mute --screenshot ${OUT}/installcheck.png)
  expect_rc(0 "installed velora drawing the prefix's own scene")
  run(${prefix}/bin/velora --size 320x180 --frames 3 --mute --screenshot ${OUT}/first.png)
  expect_rc(0 "installed velora drawing its first scene")
  if(NOT EXISTS ${OUT}/first.png)
    fail("installed velora wrote no screenshot")
  endif()
  # Quiet: its debug log is in the player's state directory.
  if(NOT err STREQUAL "" OR NOT EXISTS ${OUT}/home/.local/state/velora/debug.log)
    fail("installed velora's debug log is not in ~/.local/state/velora/debug.log; it said: ${err}")
  endif()
  # Without a display it points to the commands of the install, not the source tree's scripts.
  run(${prefix}/bin/velora --mute)
  expect_rc(1 "installed velora without a display")
  if(NOT err MATCHES "${prefix}/bin/velora-sim --summary ${assets}/demo/demo_run\\.json" OR err MATCHES "scripts/")
    fail("installed velora without a display said: ${err}")
  endif()
endif()

# 3. Without the prefix's assets: an error naming where it looked, no fallback.
file(RENAME ${assets} ${OUT}/moved-assets)
run(${prefix}/bin/velora-sim ${scenario})
expect_rc(2 "installed velora-sim without its assets")
if(NOT err MATCHES "no game assets in ${prefix}/share/velora \\(beside the program ${prefix}/bin/velora-sim\\)")
  fail("velora-sim without assets said: ${err}")
endif()
if(GAME)
  run(${prefix}/bin/velora --size 160x90 --frames 1 --mute)
  expect_rc(1 "installed velora without its assets")
  if(NOT err MATCHES "no game assets in ${prefix}/share/velora")
    fail("velora without assets said: ${err}")
  endif()
endif()

# 4. Named elsewhere: the environment and the command line.
run(VELORA_ASSETS_DIR=${OUT}/moved-assets ${prefix}/bin/velora-sim ${scenario})
expect_rc(0 "velora-sim with VELORA_ASSETS_DIR")
run(${prefix}/bin/velora-sim --assets-dir ${OUT}/moved-assets ${scenario})
expect_rc(0 "velora-sim with --assets-dir")
if(GAME)
  run(${prefix}/bin/velora --assets-dir ${OUT}/moved-assets --scene installcheck --size 160x90 --frames 1 --mute)
  expect_rc(0 "velora with --assets-dir")
endif()
# A named place without assets is an error, even when the prefix has them.
file(RENAME ${OUT}/moved-assets ${assets})
run(VELORA_ASSETS_DIR=${OUT}/nowhere ${prefix}/bin/velora-sim ${scenario})
expect_rc(2 "velora-sim with a VELORA_ASSETS_DIR that holds nothing")
if(NOT err MATCHES "no game assets in ${OUT}/nowhere \\(VELORA_ASSETS_DIR\\)")
  fail("velora-sim with a bad VELORA_ASSETS_DIR said: ${err}")
endif()
