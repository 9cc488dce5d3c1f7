# Stamps the page folder's index.html and manifest.webmanifest from their
# templates: every file the page loads is named by its content hash
# (FILE?v=HASH, the first 16 hex digits of its SHA-256), and index.html holds
# the build's list of them with their sizes, which the page downloads by and
# the service worker keeps them by. Then every file that compresses gets a
# gzip copy beside it (FILE.gz, by zopfli: the smallest gzip, 5% under
# gzip -9), for a server to send as it is.
#   cmake -DPAGE=DIR -DTEMPLATES=DIR -P stamp_page.cmake
# The templates name a file as @FILE@ and the build list as @build@.
if(NOT IS_DIRECTORY "${PAGE}" OR NOT EXISTS "${TEMPLATES}/index.html.in")
  message(FATAL_ERROR "usage: cmake -DPAGE=DIR -DTEMPLATES=DIR -P stamp_page.cmake")
endif()

set(listed "")
function(stamp name)
  if(NOT EXISTS "${PAGE}/${name}")
    message(FATAL_ERROR "${PAGE}/${name}: missing from the page")
  endif()
  file(SHA256 "${PAGE}/${name}" sum)
  string(SUBSTRING "${sum}" 0 16 hash)
  file(SIZE "${PAGE}/${name}" bytes)
  set(${name} "${name}?v=${hash}" PARENT_SCOPE)
  if(NOT listed STREQUAL "")
    string(APPEND listed ",")
  endif()
  string(APPEND listed "\"${name}\":{\"hash\":\"${hash}\",\"bytes\":${bytes}}")
  set(listed "${listed}" PARENT_SCOPE)
endfunction()

foreach(name icon.svg icon-180.png icon-192.png icon-512.png icon-maskable-512.png)
  stamp(${name})
endforeach()
configure_file("${TEMPLATES}/manifest.webmanifest.in" "${PAGE}/manifest.webmanifest" @ONLY)
foreach(name manifest.webmanifest digest.js tab_lock.js store.js page.js velora.js velora.wasm velora.data)
  stamp(${name})
endforeach()
string(SHA256 id "${listed}")
string(SUBSTRING "${id}" 0 16 id)
set(build "{\"id\":\"${id}\",\"files\":{${listed}}}")
configure_file("${TEMPLATES}/index.html.in" "${PAGE}/index.html" @ONLY)

find_program(zopfli zopfli REQUIRED) # scripts/install-deps.sh --web
foreach(name index.html manifest.webmanifest icon.svg digest.js tab_lock.js store.js page.js sw.js velora.js velora.wasm velora.data)
  execute_process(COMMAND ${zopfli} --gzip "${PAGE}/${name}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${PAGE}/${name}: zopfli failed")
  endif()
endforeach()
