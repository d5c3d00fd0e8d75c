# The floors at link time: the host runtime and its procedure libraries
# need no library of a floor above them (the system and base libraries,
# the model library).
#   cmake -DREADELF=<readelf> -DLIBS=<lib;lib...> -P check_link_floors.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT READELF)
  message(FATAL_ERROR "no readelf to read the libraries' dynamic sections")
endif()
set(wrong "")
foreach(lib IN LISTS LIBS)
  execute_process(COMMAND "${READELF}" -dW "${lib}" OUTPUT_VARIABLE section RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT section MATCHES "NEEDED")
    message(FATAL_ERROR "readelf could not read what ${lib} needs")
  endif()
  foreach(above ferrant ostrel vandor)
    if(section MATCHES "\\(NEEDED\\)[^\n]*\\[lib${above}\\.so\\]")
      string(APPEND wrong "  ${lib} needs lib${above}.so\n")
    endif()
  endforeach()
endforeach()
if(wrong)
  message(FATAL_ERROR "libraries needing a floor above them:\n${wrong}")
endif()
