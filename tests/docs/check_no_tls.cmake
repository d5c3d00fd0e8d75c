# No library of the project holds thread-local storage.  The procedure
# libraries are loaded at run time, where a thread_local lives in dynamic
# thread-local storage reached through __tls_get_addr; the leak checker of
# the sanitizer build intercepts that call and, with the GCC 12 runtime,
# can read an ordinary block as an old glibc's header and fault scanning
# it at exit.  A cache a routine keeps belongs to the process.
#   cmake -DREADELF=<readelf> -DLIBS=<lib;lib...> -P check_no_tls.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT READELF)
  message(FATAL_ERROR "no readelf to read the libraries' program headers")
endif()
set(wrong "")
foreach(lib IN LISTS LIBS)
  execute_process(COMMAND "${READELF}" -lW "${lib}" OUTPUT_VARIABLE headers RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf could not read ${lib}")
  endif()
  if(NOT headers MATCHES "Program Headers")
    message(FATAL_ERROR "no program headers read from ${lib}")
  endif()
  if(headers MATCHES "\n[ \t]*TLS[ \t]")
    string(APPEND wrong "  ${lib}\n")
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "libraries with thread-local storage:\n${wrong}")
endif()
