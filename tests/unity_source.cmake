# Writes OUT, one translation unit of the test files listed in LIST (a
# path a line), in their order (cmake -P; tests/CMakeLists.txt says why).
#
# Each file keeps what it declares to itself, as in a unit of its own: its
# code goes into a namespace of its own (the files' helpers often share
# names), and the macros it defines end with it.  The headers it includes
# come just before it, outside that namespace; its own #include lines then
# add nothing, every header being included once.  A file that adds to what
# a header declares (tests/unity_rules.cmake) stays at the top level, where
# that is, and ends its unit.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/unity_rules.cmake)
file(STRINGS "${LIST}" files)
list(GET files -1 last)
set(seen "")
set(text "// Generated from ${LIST} by tests/unity_source.cmake.\n")
# A class of a file that holds a type of that file's anonymous namespace
# draws a warning once the file is included rather than compiled itself.
string(APPEND text "#pragma GCC diagnostic ignored \"-Wsubobject-linkage\"\n")
foreach(file IN LISTS files)
  get_filename_component(dir "${file}" DIRECTORY)
  file(STRINGS "${file}" includes REGEX "^#include[ \t]*[<\"]")
  set(headers "")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "[<\"][^>\"]+[>\"]" header "${line}")
    # A quoted name is looked for beside the file first, as the compiler
    # does from the file itself.
    if(header MATCHES "^\"(.*)\"$")
      set(beside "${dir}/${CMAKE_MATCH_1}")
      if(EXISTS "${beside}" AND NOT IS_DIRECTORY "${beside}")
        get_filename_component(beside "${beside}" ABSOLUTE)
        set(header "\"${beside}\"")
      endif()
    endif()
    if(NOT header IN_LIST seen)
      list(APPEND seen "${header}")
      string(APPEND headers "#include ${header}\n")
    endif()
  endforeach()
  string(APPEND text "\n${headers}")
  vandor_test_top_level("${file}" top)
  if(top AND NOT file STREQUAL last)
    # What follows would see the names it declares at the top level.
    string(APPEND text "#error \"${file} adds to what a header declares: it ends its unit once CMake has run again\"\n")
  endif()
  if(top)
    string(APPEND text "#include \"${file}\"\n")
  else()
    # Its declarations of C functions and variables come at the top level
    # too, and its namespace names them from there: two files that declare
    # one then mean the same one (declared in two namespaces, a template
    # instantiated on it would be compiled twice under one name).
    file(READ "${file}" source)
    string(REPLACE ";" "<semicolon>" source "\n${source}")
    string(REGEX MATCHALL "\nextern \"C\" {[^{}]*\n}|\nextern \"C\" [^\n{]*<semicolon>" blocks "${source}")
    set(using "")
    foreach(block IN LISTS blocks)
      string(REPLACE "<semicolon>" ";" declarations "${block}")
      string(APPEND text "${declarations}\n")
      string(REGEX REPLACE "^\nextern \"C\" {?|}$" "" declarations "${declarations}")
      foreach(declaration IN LISTS declarations)
        set(name "")
        if(declaration MATCHES "([A-Za-z_][A-Za-z0-9_]*)[ \t\n]*\\(")
          set(name ${CMAKE_MATCH_1})
        elseif(declaration MATCHES "([A-Za-z_][A-Za-z0-9_]*)[ \t\n]*$")
          set(name ${CMAKE_MATCH_1})
        endif()
        if(name)
          string(APPEND using "using ::${name};\n")
        endif()
      endforeach()
    endforeach()
    string(MAKE_C_IDENTIFIER "${file}" id)
    string(APPEND text "namespace vr_unit${id} {\n${using}#include \"${file}\"\n}  // namespace vr_unit${id}\n")
  endif()
  file(STRINGS "${file}" defines REGEX "^#[ \t]*define[ \t]+[A-Za-z_]")
  foreach(line IN LISTS defines)
    string(REGEX REPLACE "^#[ \t]*define[ \t]+([A-Za-z_][A-Za-z0-9_]*).*" "\\1" macro "${line}")
    string(APPEND text "#undef ${macro}\n")
  endforeach()
endforeach()
# Unchanged content keeps its time stamp (the build runs this script on
# every edit of a listed file).
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
