# The icon for launchers that cut icons to their own shape (a web app
# manifest's "maskable"): the project's icon shrunk to the middle 80%, the
# part every shape keeps, on its own sky filling the square.
#   cmake -DSVG=icon.svg -DOUT=maskable.svg -P maskable_icon.cmake
file(READ "${SVG}" svg)
string(REGEX MATCH "<svg[^>]*>" open "${svg}")
string(REGEX MATCH "viewBox=\"0 0 ([0-9.]+) ([0-9.]+)\"" box "${open}")
if(NOT open OR NOT box OR NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
  message(FATAL_ERROR "${SVG}: not a square SVG with a viewBox from 0 0")
endif()
set(side ${CMAKE_MATCH_1})
math(EXPR middle "${side} / 2")
string(REPLACE "${open}"
               "${open}<rect width=\"${side}\" height=\"${side}\" fill=\"url(#sky) #3d1a5c\"/><g transform=\"translate(${middle} ${middle}) scale(0.8) translate(-${middle} -${middle})\">"
               svg "${svg}")
string(REPLACE "</svg>" "</g></svg>" svg "${svg}")
file(WRITE "${OUT}" "${svg}")
