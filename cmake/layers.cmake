# Which folder may include which: each layer names the folders its files may include
# besides its own. Run at configure time (a wrong include stops the build) and as a test
# (cmake -P), so a change that breaks the layering fails at once.
#   text/     byte classes and cleaning rules, under both the engine and the kit
#   console/  the terminal layer
#   engine/   the label engine, in rooms, each over those before it:
#     core/      the edition in force, the line buffer, the number reader
#     files/     files in text mode: reader, writer, lock, replacement, read-ahead
#     job/       the job state: formats, control strings, options, sheet, field cleaning
#     sheets/    label-sheet templates (gLabels' files, read with expat) and the formats
#                derived from them at a pitch
#     charsets/  character sets, conversion, plain letters, replaced characters
#     records/   delimited, spreadsheet and fixed records, presentation and header
#     run/       the printing run, its labels, alignment pages, outputs and spooler
#     settings/  the settings file: a whole job saved, replayed and opened again
#     engine/    (its own files) the program-wide variables and their reset, over all
#   win/kit/  the window kit
#   term/     tavuunx      win/  tavu
#   bench/    programs of the benchmarks, over tavuunx's own parts
#   pages/    the page module (cairo), which knows of the programs only the calls between
#             them (engine/run/page_abi.h)
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.20)
endif()
set(TAVU_ENGINE "engine,engine/settings,engine/run,engine/records,engine/charsets,engine/sheets,engine/job,engine/files,engine/core")
set(TAVU_LAYERS
  "text|"
  "console|"
  "engine/core|text"
  "engine/files|engine/core,text"
  "engine/job|engine/files,engine/core,text"
  "engine/sheets|engine/job,engine/files,engine/core,text"
  "engine/charsets|engine/sheets,engine/job,engine/files,engine/core,text"
  "engine/records|engine/charsets,engine/sheets,engine/job,engine/files,engine/core,text"
  "engine/run|engine/records,engine/charsets,engine/sheets,engine/job,engine/files,engine/core,text"
  "engine/settings|engine/run,engine/records,engine/charsets,engine/sheets,engine/job,engine/files,engine/core,text"
  "engine|engine/settings,engine/run,engine/records,engine/charsets,engine/sheets,engine/job,engine/files,engine/core,text"
  "win/kit|console,text"
  "term|${TAVU_ENGINE},console,text"
  "win|win/kit,${TAVU_ENGINE},console,text"
  "bench|term,${TAVU_ENGINE}"
  "pages|engine/run")

if(NOT DEFINED TAVU_SOURCE_DIR)
  set(TAVU_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/..)
endif()

set(layer_faults "")
foreach(row IN LISTS TAVU_LAYERS)
  string(REGEX REPLACE "[|,]" ";" cells "${row}")
  list(GET cells 0 layer)
  list(SUBLIST cells 1 -1 allowed)
  list(APPEND allowed ${layer})
  file(GLOB sources ${TAVU_SOURCE_DIR}/${layer}/*.h ${TAVU_SOURCE_DIR}/${layer}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^#include \"[^\"]+/[^\"/]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"(.+)/[^/]+\".*" "\\1" folder "${line}")
      if(NOT folder IN_LIST allowed)
        file(RELATIVE_PATH shown ${TAVU_SOURCE_DIR} ${source})
        string(APPEND layer_faults "\n  ${shown}: ${line} (${layer}/ may include: ${allowed})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(layer_faults)
  message(FATAL_ERROR "Includes across the layers:${layer_faults}")
endif()
