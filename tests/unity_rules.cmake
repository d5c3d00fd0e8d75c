# Whether a test file adds to what a header declares, so that it must stay at
# the top level of its unit (tests/unity_source.cmake): a named namespace it
# opens there (one it opens inside its anonymous namespace is its own), a
# specialisation of a header's template, the equations of a header's class.
# OUT is set to TRUE or FALSE.  Such a file ends its unit, so a file that
# only instantiates a header's parameterised suites names them with
# using-declarations rather than opening their namespace.  A namespace is
# known by the line that opens it and the line "}  // namespace ..." that
# closes it, each at the start of a line.
function(vandor_test_top_level file out)
  file(STRINGS "${file}" lines
       REGEX "^(namespace ([A-Za-z_][A-Za-z0-9_]* )?{|}  // namespace|template <>|(struct|class) [A-Za-z_]|VR_DEFINE_[A-Z_]*\\()")
  # The classes and class templates the file declares itself.
  set(own "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(struct|class) ([A-Za-z_][A-Za-z0-9_]*)[ ;{:]|^(struct|class) ([A-Za-z_][A-Za-z0-9_]*)$")
      list(APPEND own "${CMAKE_MATCH_2}${CMAKE_MATCH_4}")
    endif()
  endforeach()
  set(top FALSE)
  set(specialising FALSE)
  set(depth 0)
  foreach(line IN LISTS lines)
    if(specialising)
      set(specialising FALSE)
      if(line MATCHES "^(struct|class) ([A-Za-z_][A-Za-z0-9_]*)<")
        if(NOT CMAKE_MATCH_2 IN_LIST own)
          set(top TRUE)
        endif()
        continue()
      endif()
      set(top TRUE)  # a function's specialisation
    endif()
    if(line MATCHES "^namespace ")
      if(depth EQUAL 0 AND NOT line MATCHES "^namespace {")
        set(top TRUE)
      endif()
      math(EXPR depth "${depth} + 1")
    elseif(line MATCHES "^}  // namespace")
      math(EXPR depth "${depth} - 1")
    elseif(line MATCHES "^template <>")
      set(specialising TRUE)
    elseif(line MATCHES "^VR_DEFINE_[A-Z_]*\\(([A-Za-z0-9_]*)\\)")
      if(NOT CMAKE_MATCH_1 OR NOT CMAKE_MATCH_1 IN_LIST own)
        set(top TRUE)
      endif()
    endif()
  endforeach()
  set(${out} ${top} PARENT_SCOPE)
endfunction()
