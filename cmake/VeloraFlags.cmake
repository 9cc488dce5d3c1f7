# velora_flags: the compile and link options of every translation unit of the
# game. The core links it publicly, so whatever links the core (the programs,
# the tests, the benchmarks, the fuzz targets, the browser build) compiles
# with the same options.
add_library(velora_flags INTERFACE)

# Determinism: no fused multiply-add contraction and no fast-math, so that a
# run gives the same numbers on every compiler, build type and target.
target_compile_options(velora_flags INTERFACE -Wall -Wextra -ffp-contract=off -fno-fast-math)
if(VELORA_WERROR)
  target_compile_options(velora_flags INTERFACE -Werror)
endif()
if(VELORA_SANITIZE)
  target_compile_options(velora_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  target_link_options(velora_flags INTERFACE -fsanitize=address,undefined)
endif()
if(VELORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VELORA_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage for libFuzzer in every library; the fuzz programs link its main.
  target_compile_options(velora_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(velora_flags INTERFACE -fsanitize=address,undefined)
endif()
if(EMSCRIPTEN)
  # Exceptions as WebAssembly's own (scene and scenario errors are exceptions).
  target_compile_options(velora_flags INTERFACE -fwasm-exceptions)
  target_link_options(velora_flags INTERFACE -fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
  # Clang 14 warns that the coroutine library it finds (compat/coroutine, on
  # libc++'s experimental one) will go in LLVM 15; it is the only one there.
  target_compile_options(velora_flags INTERFACE -Wno-deprecated-experimental-coroutine)
endif()
