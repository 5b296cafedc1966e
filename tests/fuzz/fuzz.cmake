# libFuzzer targets, built only in a clang tree of their own (make fuzz; -DPENNY_FUZZ=ON).
# Every library the targets link is instrumented for coverage and checked by ASan and UBSan.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "PENNY_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
if(PENNY_SANITIZE)
  message(FATAL_ERROR "PENNY_FUZZ brings its own sanitizers; leave PENNY_SANITIZE off")
endif()

# clang 14 cannot emit the function-type check's prologue beside the coverage counters ("Cannot
# represent a difference across sections"); gcc's sanitizer tree has no such check either.
set(penny_fuzz_flags -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
  -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
foreach(lib engine shell records tracing arithmetic games drawing play app_core)
  target_compile_options(${lib} PRIVATE ${penny_fuzz_flags})
endforeach()

add_custom_target(fuzz_targets)
function(penny_fuzzer name)
  add_executable(${name} "${CMAKE_SOURCE_DIR}/tests/fuzz/${name}.cpp" ${ARGN})
  target_compile_options(${name} PRIVATE ${penny_fuzz_flags})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize=function)
  add_dependencies(fuzz_targets ${name})
endfunction()

penny_fuzzer(scene_fuzz)
target_link_libraries(scene_fuzz PRIVATE app_core)
penny_fuzzer(settings_fuzz)
target_link_libraries(settings_fuzz PRIVATE engine)
# The reader alone, not the app it belongs to.
penny_fuzzer(touch_script_fuzz "${CMAKE_SOURCE_DIR}/app/touch_script.cpp")
target_link_libraries(touch_script_fuzz PRIVATE engine)
penny_fuzzer(art_manifest_fuzz)
target_link_libraries(art_manifest_fuzz PRIVATE engine)
penny_fuzzer(picture_fuzz)
target_link_libraries(picture_fuzz PRIVATE engine)
