# Delay-loaded system DLLs: a DLL whose functions only some dialogs call is
# loaded at the first call, not at every start of the program. comdlg32 brings
# the print spooler with it, which looks for printers when it loads.
#
# fendra_delay_import(<dll>) makes the target delay_<dll>, an import library
# for every function of <dll> that the system's import library offers, built
# with dlltool's delay-import form. Linked before the system libraries, it
# takes the place of the ordinary import.
function(fendra_delay_import dll)
  find_library(FENDRA_IMPORT_LIB_${dll} NAMES ${dll} REQUIRED)
  set(def ${CMAKE_BINARY_DIR}/delay/${dll}.def)
  set(lib ${CMAKE_BINARY_DIR}/delay/libdelay_${dll}.a)
  execute_process(COMMAND ${CMAKE_NM} -g ${FENDRA_IMPORT_LIB_${dll}} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "__imp_[A-Za-z0-9_]+" imports "${symbols}")
  list(TRANSFORM imports REPLACE "^__imp_" "")
  list(REMOVE_DUPLICATES imports)
  list(JOIN imports "\n" exports)
  file(WRITE ${def} "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
  add_custom_command(OUTPUT ${lib} COMMAND ${CMAKE_DLLTOOL} -d ${def} -y ${lib} DEPENDS ${def} VERBATIM)
  add_custom_target(delay_${dll}_lib DEPENDS ${lib})
  add_library(delay_${dll} STATIC IMPORTED GLOBAL)
  set_target_properties(delay_${dll} PROPERTIES IMPORTED_LOCATION ${lib})
  add_dependencies(delay_${dll} delay_${dll}_lib)
endfunction()
