# The page around the app in a browser, for the emscripten build of `target`: the data folder on
# IndexedDB (pre.js, IDBFS), and after each link the shell, manifest, icons and a service worker
# stamped with the build's hash (finish_build.mjs), so that a new build replaces the offline copy.
find_program(PENNY_NODE NAMES node nodejs REQUIRED)

function(penny_web_platform target)
  target_link_options(${target} PRIVATE "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js" -lidbfs.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")
  # After everything else that writes into the build folder, so the stamped worker is the last word.
  add_custom_target(${target}_offline ALL
    COMMAND ${PENNY_NODE} "${CMAKE_SOURCE_DIR}/web/finish_build.mjs" "${CMAKE_BINARY_DIR}"
    COMMENT "Stamping the offline copy" VERBATIM)
  add_dependencies(${target}_offline ${target})
  if(TARGET ${target}_page)
    add_dependencies(${target}_offline ${target}_page)
  endif()
endfunction()
