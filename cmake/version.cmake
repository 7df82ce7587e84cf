# Splits FENDRA_VERSION_TEXT (for example 2.60.0.b) into the forms that
# Windows wants: FENDRA_VERSION_NUMBERS 2.60.0 for CMake, and the four numbers
# of the version resource and the manifests, the letter counted from a = 1
# (2,60,0,2 and 2.60.0.2).
if(NOT FENDRA_VERSION_TEXT MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)\\.([a-z])$")
  message(FATAL_ERROR "FENDRA_VERSION_TEXT '${FENDRA_VERSION_TEXT}' is not of the form 2.60.0.b")
endif()
set(FENDRA_VERSION_NUMBERS "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
string(FIND "abcdefghijklmnopqrstuvwxyz" "${CMAKE_MATCH_4}" _fendra_letter)
math(EXPR _fendra_letter "${_fendra_letter} + 1")
set(FENDRA_VERSION_COMMAS "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3},${_fendra_letter}")
set(FENDRA_VERSION_DOTTED "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}.${_fendra_letter}")
unset(_fendra_letter)
