# Voices, music, effects and pictures, made at build time from the text in content/ into
# PENNY_GENERATED_DIR:
#   audio/voice/<id>.ogg   every line of content/audio/voice.json (festival; espeak-ng as a fallback)
#   audio/music/theme.ogg  content/audio/theme.abc (abc2midi, fluidsynth, sox)
#   audio/fx/<name>.ogg    every recipe of content/audio/effects.json (sox)
#   every clip set to the loudness of its kind (tools/audio/loudness.py, measured by ffmpeg)
#   pictures/<id>.svg      every picture of content/alphabet.json, words.json and pictures.json (@twemoji/svg)
# Each clip is its own make rule on its own input (configure splits the JSON into one small file a
# line or recipe, rewritten only when it changes), so an edit remakes only what it touches and
# make -j makes them in parallel. A tree that reuses another tree's assets (the sanitizer build)
# sets PENNY_GENERATE_ASSETS=OFF and points PENNY_GENERATED_DIR at them.

option(PENNY_GENERATE_ASSETS "Generate voices, music, effects and pictures into PENNY_GENERATED_DIR" ON)
set(PENNY_TWEMOJI_VERSION "15.0.0")

find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_FOUND)
  message(FATAL_ERROR "python3 not found: the asset tools and checks need it "
    "(Debian package python3; make setup installs it)")
endif()

set(_penny_audio_tools "${CMAKE_SOURCE_DIR}/tools/audio")
set(_penny_inputs "${CMAKE_BINARY_DIR}/asset_inputs")

function(penny_require_tool var program package)
  find_program(${var} ${program})
  if(NOT ${var})
    message(FATAL_ERROR "${program} not found: install the Debian package ${package} (make setup does)")
  endif()
endfunction()

# Reads a JSON file of the content; a broken file stops configure naming it. Configure reruns
# when the file changes.
function(penny_read_json out file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  file(READ "${file}" text)
  string(JSON type ERROR_VARIABLE error TYPE "${text}")
  if(error OR NOT type STREQUAL "OBJECT")
    message(FATAL_ERROR "${file}: not a JSON object: ${error}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Fetches a string member; stops configure naming the file, the place and the member otherwise.
function(penny_json_string out json file where)
  string(JSON type ERROR_VARIABLE error TYPE "${json}" ${ARGN})
  if(error OR NOT type STREQUAL "STRING")
    list(JOIN ARGN "." member)
    message(FATAL_ERROR "${file}: ${where}: \"${member}\" must be a string")
  endif()
  string(JSON value GET "${json}" ${ARGN})
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The length of an array member, 0 when absent; stops configure when it is something else.
function(penny_json_array_length out json file member)
  string(JSON type ERROR_VARIABLE error TYPE "${json}" ${member})
  if(error)
    set(${out} 0 PARENT_SCOPE)
    return()
  endif()
  if(NOT type STREQUAL "ARRAY")
    message(FATAL_ERROR "${file}: \"${member}\" must be an array")
  endif()
  string(JSON length LENGTH "${json}" ${member})
  set(${out} ${length} PARENT_SCOPE)
endfunction()

# Writes a file only when its content changes, so that its make rule sees a new time only then.
function(penny_write_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()

# Ids become file names: plain lower-case words only, so nothing can climb out of the folder.
function(penny_check_id id pattern file where)
  if(NOT id MATCHES "${pattern}")
    message(FATAL_ERROR "${file}: ${where}: \"${id}\" is not a valid name (${pattern})")
  endif()
endfunction()

# Generating and checking the clips both measure their loudness.
penny_require_tool(PENNY_FFMPEG ffmpeg ffmpeg)

if(PENNY_GENERATE_ASSETS)
  penny_require_tool(PENNY_SOX sox sox)
  execute_process(COMMAND "${PENNY_SOX}" -h OUTPUT_VARIABLE _penny_sox_help ERROR_QUIET)
  if(NOT _penny_sox_help MATCHES "AUDIO FILE FORMATS:[^\n]* ogg")
    message(FATAL_ERROR "sox cannot write OGG: install the Debian package libsox-fmt-base (make setup does)")
  endif()
  penny_require_tool(PENNY_ABC2MIDI abc2midi abcmidi)
  penny_require_tool(PENNY_FLUIDSYNTH fluidsynth fluidsynth)
  penny_require_tool(PENNY_NPM npm npm)
  set(PENNY_SOUNDFONT "/usr/share/sounds/sf2/FluidR3_GM.sf2" CACHE FILEPATH
    "General MIDI soundfont for the theme tune")
  if(NOT EXISTS "${PENNY_SOUNDFONT}")
    message(FATAL_ERROR "${PENNY_SOUNDFONT} not found: install the Debian package fluid-soundfont-gm "
      "(make setup does)")
  endif()

  set(_penny_outputs "")

  # Voices.
  set(_voice_file "${PENNY_CONTENT_DIR}/audio/voice.json")
  penny_read_json(_voice_json "${_voice_file}")
  penny_json_string(_voice "${_voice_json}" "${_voice_file}" "top level" voice)
  penny_check_id("${_voice}" "^[A-Za-z0-9_]+$" "${_voice_file}" "voice")
  find_program(PENNY_TEXT2WAVE text2wave)
  find_program(PENNY_FESTIVAL festival)
  set(_voice_engine "")
  if(PENNY_TEXT2WAVE AND PENNY_FESTIVAL)
    execute_process(COMMAND "${PENNY_FESTIVAL}" --batch "(voice_${_voice})" RESULT_VARIABLE _voice_rc
      OUTPUT_QUIET ERROR_QUIET TIMEOUT 120)
    if(_voice_rc EQUAL 0)
      set(_voice_engine festival)
      set(_voice_synth "${PENNY_TEXT2WAVE}")
    endif()
  endif()
  if(NOT _voice_engine)
    find_program(PENNY_ESPEAK espeak-ng)
    if(NOT PENNY_ESPEAK)
      message(FATAL_ERROR "festival with the voice ${_voice} not found, nor espeak-ng: install the Debian "
        "packages festival festvox-us-slt-hts (make setup does)")
    endif()
    message(WARNING "festival or its voice ${_voice} is missing (Debian packages festival "
      "festvox-us-slt-hts): the voice lines are spoken by espeak-ng instead, which sounds far less friendly")
    set(_voice_engine espeak-ng)
    set(_voice_synth "${PENNY_ESPEAK}")
  endif()
  message(STATUS "Voice lines: ${_voice_engine}")

  penny_json_array_length(_count "${_voice_json}" "${_voice_file}" lines)
  if(_count EQUAL 0)
    message(FATAL_ERROR "${_voice_file}: no \"lines\"")
  endif()
  math(EXPR _last "${_count} - 1")
  set(_voice_ids "")
  foreach(_i RANGE ${_last})
    penny_json_string(_id "${_voice_json}" "${_voice_file}" "line ${_i}" lines ${_i} id)
    penny_check_id("${_id}" "^[a-z0-9_]+$" "${_voice_file}" "line ${_i}")
    penny_json_string(_text "${_voice_json}" "${_voice_file}" "line ${_id}" lines ${_i} text)
    if(_text MATCHES "^[ \t\n]*$")
      message(FATAL_ERROR "${_voice_file}: line ${_id} has no text")
    endif()
    if(_id IN_LIST _voice_ids)
      message(FATAL_ERROR "${_voice_file}: line id ${_id} is used twice")
    endif()
    list(APPEND _voice_ids "${_id}")
    string(JSON _line GET "${_voice_json}" lines ${_i})
    set(_input "${_penny_inputs}/voice/${_id}.json")
    penny_write_if_changed("${_input}"
      "{\"engine\": \"${_voice_engine}\", \"voice\": \"${_voice}\", \"line\": ${_line}}\n")
    set(_out "${PENNY_GENERATED_DIR}/audio/voice/${_id}.ogg")
    add_custom_command(OUTPUT "${_out}"
      COMMAND "${Python3_EXECUTABLE}" -B "${_penny_audio_tools}/speak.py" --line "${_input}" --out "${_out}"
        --synth "${_voice_synth}" --sox "${PENNY_SOX}" --ffmpeg "${PENNY_FFMPEG}"
      DEPENDS "${_input}" "${_penny_audio_tools}/speak.py" "${_penny_audio_tools}/build_steps.py"
        "${_penny_audio_tools}/ogg_info.py" "${_penny_audio_tools}/loudness.py"
      COMMENT "Voice line ${_id}" VERBATIM)
    list(APPEND _penny_outputs "${_out}")
  endforeach()

  # Effects.
  set(_effects_file "${PENNY_CONTENT_DIR}/audio/effects.json")
  penny_read_json(_effects_json "${_effects_file}")
  string(JSON _type ERROR_VARIABLE _error TYPE "${_effects_json}" effects)
  if(_error OR NOT _type STREQUAL "OBJECT")
    message(FATAL_ERROR "${_effects_file}: \"effects\" must be an object of recipes by name")
  endif()
  string(JSON _count LENGTH "${_effects_json}" effects)
  if(_count EQUAL 0)
    message(FATAL_ERROR "${_effects_file}: no effects")
  endif()
  math(EXPR _last "${_count} - 1")
  foreach(_i RANGE ${_last})
    string(JSON _name MEMBER "${_effects_json}" effects ${_i})
    penny_check_id("${_name}" "^[a-z0-9_]+$" "${_effects_file}" "effect ${_i}")
    string(JSON _recipe GET "${_effects_json}" effects ${_name})
    set(_input "${_penny_inputs}/fx/${_name}.json")
    penny_write_if_changed("${_input}" "${_recipe}\n")
    set(_out "${PENNY_GENERATED_DIR}/audio/fx/${_name}.ogg")
    add_custom_command(OUTPUT "${_out}"
      COMMAND "${Python3_EXECUTABLE}" -B "${_penny_audio_tools}/make_effect.py" --recipe "${_input}"
        --name ${_name} --out "${_out}" --sox "${PENNY_SOX}" --ffmpeg "${PENNY_FFMPEG}"
      DEPENDS "${_input}" "${_penny_audio_tools}/make_effect.py" "${_penny_audio_tools}/build_steps.py"
        "${_penny_audio_tools}/ogg_info.py" "${_penny_audio_tools}/loudness.py"
      COMMENT "Sound effect ${_name}" VERBATIM)
    list(APPEND _penny_outputs "${_out}")
  endforeach()

  # Music.
  set(_theme "${PENNY_CONTENT_DIR}/audio/theme.abc")
  set(_out "${PENNY_GENERATED_DIR}/audio/music/theme.ogg")
  add_custom_command(OUTPUT "${_out}"
    COMMAND "${Python3_EXECUTABLE}" -B "${_penny_audio_tools}/render_theme.py" --abc "${_theme}"
      --out "${_out}" --abc2midi "${PENNY_ABC2MIDI}" --fluidsynth "${PENNY_FLUIDSYNTH}"
      --soundfont "${PENNY_SOUNDFONT}" --sox "${PENNY_SOX}" --ffmpeg "${PENNY_FFMPEG}"
    DEPENDS "${_theme}" "${PENNY_SOUNDFONT}" "${_penny_audio_tools}/render_theme.py"
      "${_penny_audio_tools}/midi_file.py" "${_penny_audio_tools}/build_steps.py"
      "${_penny_audio_tools}/ogg_info.py" "${_penny_audio_tools}/loudness.py"
    COMMENT "Theme tune" VERBATIM)
  list(APPEND _penny_outputs "${_out}")

  # Pictures: one rule for all of them, as copying is cheap and a missing one is best named
  # together with every other missing one.
  set(_picture_list "")
  set(_picture_ids "")
  set(_picture_outputs "")
  foreach(_source "alphabet.json;Letters;Image;letter" "words.json;Words1;image;Word"
      "pictures.json;Pictures;Image;name")
    list(GET _source 0 _name)
    list(GET _source 1 _array)
    list(GET _source 2 _field)
    list(GET _source 3 _label)
    set(_file "${PENNY_CONTENT_DIR}/${_name}")
    penny_read_json(_json "${_file}")
    penny_json_array_length(_count "${_json}" "${_file}" ${_array})
    if(_count EQUAL 0)
      continue()
    endif()
    math(EXPR _last "${_count} - 1")
    foreach(_i RANGE ${_last})
      penny_json_string(_what "${_json}" "${_file}" "${_array} ${_i}" ${_array} ${_i} ${_label})
      penny_json_string(_id "${_json}" "${_file}" "${_array} ${_what}" ${_array} ${_i} ${_field})
      penny_check_id("${_id}" "^[0-9a-f]+(-[0-9a-f]+)*$" "${_file}" "${_array} ${_what}")
      if(NOT _id IN_LIST _picture_ids)
        list(APPEND _picture_ids "${_id}")
        string(APPEND _picture_list "${_id}\t${_name}: ${_what}\n")
        list(APPEND _picture_outputs "${PENNY_GENERATED_DIR}/pictures/${_id}.svg")
      endif()
    endforeach()
  endforeach()
  if(NOT _picture_outputs)
    message(FATAL_ERROR "${PENNY_CONTENT_DIR}: neither alphabet.json nor words.json names a picture")
  endif()
  # Written beside them: how sharp each is rasterised.
  list(APPEND _picture_outputs "${PENNY_GENERATED_DIR}/pictures/manifest.json")
  set(_input "${_penny_inputs}/pictures.tsv")
  penny_write_if_changed("${_input}" "${_picture_list}")
  # The pinned version is an input too: a new pin must reinstall.
  set(_pin "${_penny_inputs}/twemoji_version.txt")
  penny_write_if_changed("${_pin}" "${PENNY_TWEMOJI_VERSION}\n")
  add_custom_command(OUTPUT ${_picture_outputs}
    COMMAND "${Python3_EXECUTABLE}" -B "${CMAKE_SOURCE_DIR}/tools/pictures/install_pictures.py"
      --list "${_input}" --out-dir "${PENNY_GENERATED_DIR}/pictures" --npm "${PENNY_NPM}"
      --npm-dir "${CMAKE_BINARY_DIR}/npm" --version ${PENNY_TWEMOJI_VERSION}
    DEPENDS "${_input}" "${_pin}" "${CMAKE_SOURCE_DIR}/tools/pictures/install_pictures.py"
    COMMENT "Pictures from @twemoji/svg ${PENNY_TWEMOJI_VERSION}" VERBATIM)
  list(APPEND _penny_outputs ${_picture_outputs})

  add_custom_target(generated_assets ALL DEPENDS ${_penny_outputs})

  # The tools' own tests, with the very tools the build found.
  add_test(NAME asset_tools_tests
    COMMAND "${Python3_EXECUTABLE}" -B -m unittest discover -s "${CMAKE_SOURCE_DIR}/tests/tools"
      -p "test_*.py")
  # No bytecode caches in the source tree, from the tests or the tools they start.
  set(_environment PYTHONDONTWRITEBYTECODE=1 PENNY_SOX=${PENNY_SOX} PENNY_ABC2MIDI=${PENNY_ABC2MIDI}
    PENNY_FLUIDSYNTH=${PENNY_FLUIDSYNTH} PENNY_SOUNDFONT=${PENNY_SOUNDFONT} PENNY_FFMPEG=${PENNY_FFMPEG})
  # A minute on one core: started first, so that it is not the last one running.
  set_tests_properties(asset_tools_tests PROPERTIES ENVIRONMENT "${_environment}" COST 10)
endif()

# Every clip and picture the content names is in the generated folder and is sound, and every clip
# is as loud as its kind should be. A sanitizer tree reading the first tree's folder leaves that
# to the first tree.
if(PENNY_GENERATE_ASSETS OR NOT PENNY_SANITIZE)
  add_test(NAME generated_assets_check
    COMMAND "${Python3_EXECUTABLE}" -B "${CMAKE_SOURCE_DIR}/tests/tools/check_generated_assets.py"
      --content "${PENNY_CONTENT_DIR}" --generated "${PENNY_GENERATED_DIR}" --ffmpeg "${PENNY_FFMPEG}")
endif()
