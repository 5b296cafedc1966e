# The browser build: the same project configured by emcmake (tools/web/build.sh does it).
#   PENNY_WEB_DEPS   the prefix tools/web/build_deps.sh built SDL2, SDL2_image, SDL2_mixer and
#                    Box2D into; GLM and nlohmann/json are the system's headers, linked in there
#   PENNY_GENERATED_DIR  the desktop tree's generated voices, music, effects and pictures
# Only the app is built: no tests, benches or tools, no asset generation. The content and the
# generated assets are packed into pennypen.data and appear in the app's file system at /content
# and /generated.

set(PENNY_WEB_DEPS "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH "Prefix of the dependencies built for the web")
if(NOT EXISTS "${PENNY_WEB_DEPS}/.built")
  message(FATAL_ERROR "${PENNY_WEB_DEPS}: no dependencies built there; run tools/web/build_deps.sh first")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${PENNY_WEB_DEPS}")
list(PREPEND CMAKE_PREFIX_PATH "${PENNY_WEB_DEPS}")

# emcc's optimizer needs Debian's acorn module, which Debian's node finds but another node may
# not; and emcc starts faster on Debian's python3 than on a shim that PATH may put first.
set(_penny_web_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
if(EXISTS /usr/bin/python3)
  list(APPEND _penny_web_env EMSDK_PYTHON=/usr/bin/python3)
endif()
set(CMAKE_CXX_COMPILER_LAUNCHER ${_penny_web_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${_penny_web_env})

# Headers the toolchain's C++ library lacks (engine/web_compat); found only where it has none.
include_directories(AFTER SYSTEM "${CMAKE_SOURCE_DIR}/engine/web_compat")

# Exceptions carry the JSON parser's errors to the loaders that report them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${PENNY_WEB_DEPS}/include")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
  "${PENNY_WEB_DEPS}/include")

# SDL_image's installed config asks for libpng even when its own stb_image decodes PNGs, as here.
add_library(PNG::PNG INTERFACE IMPORTED)

# Static-only builds name their targets -static; the app links the plain names.
macro(penny_web_alias_static)
  foreach(lib SDL2_image SDL2_mixer)
    if(TARGET ${lib}::${lib}-static AND NOT TARGET ${lib}::${lib})
      add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
    endif()
  endforeach()
endmacro()

# Where the app looks for them in the browser's file system.
set(PENNY_APP_CONTENT_DIR "/content")
set(PENNY_APP_GENERATED_DIR "/generated")

# The page: pennypen.html (emscripten's own shell, or web/index.html when there is one, which
# owns the page), pennypen.js, pennypen.wasm and pennypen.data.
function(penny_web_app target)
  if(NOT EXISTS "${PENNY_GENERATED_DIR}/audio")
    message(FATAL_ERROR "${PENNY_GENERATED_DIR}: no generated assets there; build the desktop tree's "
      "generated_assets target first (make web does)")
  endif()
  file(WRITE "${CMAKE_BINARY_DIR}/sdl_js_functions.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    -sMIN_WEBGL_VERSION=1
    # What SDL's audio and main-loop code calls in emscripten's JavaScript library (from a file:
    # CMake would double the dollar signs of a command line).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl_js_functions.json"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
    "SHELL:--preload-file ${PENNY_GENERATED_DIR}@/generated"
    "SHELL:--exclude-file *.md")
  # Repacks when content or the generated assets change: the link step is what writes pennypen.data.
  file(GLOB_RECURSE packed CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*" "${PENNY_GENERATED_DIR}/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${packed})
endfunction()

# The page's own files (web/: the html shell and what it brings) beside the app, on every build.
function(penny_web_page target)
  add_custom_target(${target}_page ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/web" "${CMAKE_BINARY_DIR}"
    COMMENT "Copying the page's files" VERBATIM)
endfunction()
