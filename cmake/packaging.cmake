# What is shipped beside the two programs: the user's guide compiled to
# fguide.chm (Free Pascal's chmcmd), the NSIS installer and the portable zip.
# Each is made when its tool is installed (scripts/setup.sh installs them on
# Linux); a build without the tools still builds the programs.

set(FENDRA_SETUP_FILE ${CMAKE_BINARY_DIR}/Fendra-${FENDRA_VERSION_TEXT}-setup.exe)
set(FENDRA_PORTABLE_FILE ${CMAKE_BINARY_DIR}/Fendra-${FENDRA_VERSION_TEXT}-portable.zip)
# Example batch files for users (examples/demo.bal belongs to scripts/run.sh).
set(FENDRA_SHIPPED_EXAMPLES backup-documents.bal stick-sync.bal weekly-dated.bal)

# The examples beside the built programs, as they are shipped; the batch
# tests read them from there.
foreach(example IN LISTS FENDRA_SHIPPED_EXAMPLES)
  configure_file(${PROJECT_SOURCE_DIR}/examples/${example} ${CMAKE_BINARY_DIR}/examples/${example} COPYONLY)
endforeach()

find_program(FENDRA_CHMCMD chmcmd)
find_program(FENDRA_MAKENSIS makensis)

if(NOT FENDRA_CHMCMD)
  message(STATUS "chmcmd not found: no user's guide, installer or portable zip")
  return()
endif()

file(GLOB_RECURSE guide_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/guide/*)
set(guide_work ${CMAKE_BINARY_DIR}/guide)
# chmcmd writes beside its project file: compile a copy, keep the sources clean.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/fguide.chm
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${guide_work}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/docs/guide ${guide_work}
  COMMAND ${CMAKE_COMMAND} -E chdir ${guide_work} ${FENDRA_CHMCMD} --verbosity 0 fguide.hhp
  COMMAND ${CMAKE_COMMAND} -E copy ${guide_work}/fguide.chm ${CMAKE_BINARY_DIR}/fguide.chm
  DEPENDS ${guide_sources}
  COMMENT "Compiling the user's guide fguide.chm"
  VERBATIM)
add_custom_target(guide ALL DEPENDS ${CMAKE_BINARY_DIR}/fguide.chm)

set(shipped_examples "")
foreach(example IN LISTS FENDRA_SHIPPED_EXAMPLES)
  list(APPEND shipped_examples ${PROJECT_SOURCE_DIR}/examples/${example})
endforeach()
set(shipped_files
    $<TARGET_FILE:fendra> $<TARGET_FILE:tidings> ${CMAKE_BINARY_DIR}/tidings.ini ${CMAKE_BINARY_DIR}/fguide.chm)

# The portable zip: one folder Fendra with the programs, the guide and the
# examples, and no install.ini, so a copy keeps its settings beside itself.
set(portable_stage ${CMAKE_BINARY_DIR}/portable)
add_custom_command(
  OUTPUT ${FENDRA_PORTABLE_FILE}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${portable_stage} ${FENDRA_PORTABLE_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${portable_stage}/Fendra/examples
  COMMAND ${CMAKE_COMMAND} -E copy ${shipped_files} ${portable_stage}/Fendra
  COMMAND ${CMAKE_COMMAND} -E copy ${shipped_examples} ${portable_stage}/Fendra/examples
  COMMAND ${CMAKE_COMMAND} -E chdir ${portable_stage} ${CMAKE_COMMAND} -E tar cf ${FENDRA_PORTABLE_FILE} --format=zip Fendra
  DEPENDS fendra tidings ${CMAKE_BINARY_DIR}/fguide.chm ${CMAKE_BINARY_DIR}/tidings.ini ${shipped_examples}
  COMMENT "Packing ${FENDRA_PORTABLE_FILE}"
  VERBATIM)
add_custom_target(portable ALL DEPENDS ${FENDRA_PORTABLE_FILE})

if(NOT FENDRA_MAKENSIS)
  message(STATUS "makensis not found: no installer")
  return()
endif()
# The installer installs and its uninstaller removes exactly these examples.
set(examples_nsh ${CMAKE_BINARY_DIR}/installer/examples.nsh)
set(nsh "!macro InstallExamples\n")
foreach(example IN LISTS FENDRA_SHIPPED_EXAMPLES)
  string(APPEND nsh "  File \"${PROJECT_SOURCE_DIR}/examples/${example}\"\n")
endforeach()
string(APPEND nsh "!macroend\n!macro RemoveExamples\n")
foreach(example IN LISTS FENDRA_SHIPPED_EXAMPLES)
  string(APPEND nsh "  Delete \"$INSTDIR\\examples\\${example}\"\n")
endforeach()
string(APPEND nsh "!macroend\n")
file(CONFIGURE OUTPUT ${examples_nsh} CONTENT "${nsh}" @ONLY)
add_custom_command(
  OUTPUT ${FENDRA_SETUP_FILE}
  COMMAND ${FENDRA_MAKENSIS} -V2 -NOCD
          -DVERSION=${FENDRA_VERSION_TEXT} -DVERSION_DOTTED=${FENDRA_VERSION_DOTTED}
          -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DOUT_FILE=${FENDRA_SETUP_FILE} -DEXAMPLES_NSH=${examples_nsh} ${PROJECT_SOURCE_DIR}/res/fendra-setup.nsi
  DEPENDS fendra tidings ${CMAKE_BINARY_DIR}/fguide.chm ${CMAKE_BINARY_DIR}/tidings.ini ${shipped_examples}
          ${PROJECT_SOURCE_DIR}/res/fendra-setup.nsi ${PROJECT_SOURCE_DIR}/res/install.ini
  COMMENT "Building the installer ${FENDRA_SETUP_FILE}"
  VERBATIM)
add_custom_target(installer ALL DEPENDS ${FENDRA_SETUP_FILE})
