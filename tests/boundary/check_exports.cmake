# Checks the dynamic symbol table of a shared object of the tree (LIB):
#  - no global allocation operator and no instantiation of the C++
#    standard library is exported (either would interpose for the whole
#    process and mix allocators);
#  - with STRICT, no static local, guard variable, vtable, typeinfo or
#    thunk either (the model library keeps those to itself);
#  - every name in REQUIRED (comma-separated) is exported.
# Prints the number of exported symbols.
cmake_policy(SET CMP0057 NEW)
execute_process(COMMAND nm -D --defined-only ${LIB} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIB}")
endif()
string(REGEX REPLACE "\n$" "" out "${out}")
string(REPLACE "\n" ";" lines "${out}")
set(forbidden
  "^_Zn[wa]m" "^_Zd[la]Pv"                                   # allocation operators
  "^_ZSt" "^_ZNK?St" "^_ZNK?S[absiod]" "^_ZNK?9__gnu_cxx"    # std::, std::string, __gnu_cxx::
  "^_ZT[VISTC]N?K?St" "^_ZT[VISTC]N9__gnu_cxx" "^_ZGVZ?N?K?St")
if(STRICT)
  list(APPEND forbidden "^_ZZ" "^_ZGV" "^_ZT[VISTCchv]")
endif()
# One expression for all of them: a symbol is matched once, not once a
# pattern (the model library exports some ten thousand).
list(JOIN forbidden "|" forbidden)
set(count 0)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[0-9a-f]* [A-Za-z] ([^ ]+)$")
    continue()
  endif()
  set(sym ${CMAKE_MATCH_1})
  math(EXPR count "${count} + 1")
  if(sym MATCHES "${forbidden}")
    message(SEND_ERROR "${LIB} exports ${sym}, which must stay local")
  endif()
endforeach()
string(REPLACE "," ";" required "${REQUIRED}")
foreach(sym IN LISTS required)
  if(NOT "\n${out}\n" MATCHES "\n[0-9a-f]* [A-Za-z] ${sym}\n")
    message(SEND_ERROR "export ${sym} missing from ${LIB}")
  endif()
endforeach()
message(STATUS "${LIB}: ${count} exported symbols")
