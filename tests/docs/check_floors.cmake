# The floors the sources stand on: the host runtime (platform/zek) at the
# bottom, the frame and the equation language (boundary/) on it, the
# package and the models above.  A project include of a lower floor names
# only its own floor or one below it.
#   cmake -DROOT=<project root> -P check_floors.cmake
cmake_minimum_required(VERSION 3.20)
# Per floor: its folder and the folders its files may include from.
set(floors "platform/zek" "boundary")
set(allowed_platform/zek "platform/zek/")
set(allowed_boundary "boundary/;platform/zek/")
set(wrong "")
foreach(floor IN LISTS floors)
  file(GLOB_RECURSE files "${ROOT}/${floor}/*.h" "${ROOT}/${floor}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" path "${line}")
      set(ok FALSE)
      foreach(prefix IN LISTS allowed_${floor})
        string(FIND "${path}" "${prefix}" at)
        if(at EQUAL 0)
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        file(RELATIVE_PATH rel "${ROOT}" "${f}")
        string(APPEND wrong "\n  ${rel} includes ${path}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(wrong)
  message(FATAL_ERROR "includes up the floors:${wrong}")
endif()
