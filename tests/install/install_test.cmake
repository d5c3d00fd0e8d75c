# A user's project on an installed tree: installs the build BUILD into a
# prefix under WORK, configures the project of this folder (its
# CMakeLists.txt, the one the README shows) with the first flowsheet
# beside it, finding Vandor through CMAKE_PREFIX_PATH alone, builds it and
# runs it.  The program can load only what the prefix holds: its RPATH
# names the prefix, and the runtime loads the model and procedure
# libraries from beside itself.
#   cmake -DBUILD=<build> -DSOURCE=<project root> -DWORK=<scratch folder>
#         -DGENERATOR=<generator> -DCXX=<compiler> [-DCXXFLAGS=<flags>]
#         [-DLDFLAGS=<flags of executables>] -P install_test.cmake
cmake_minimum_required(VERSION 3.20)
foreach(v BUILD SOURCE WORK GENERATOR CXX)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "install_test.cmake: ${v} not given")
  endif()
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${what} failed (${code}):\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/app)
set(prefix ${WORK}/prefix)
run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix})

file(COPY ${SOURCE}/tests/install/CMakeLists.txt ${SOURCE}/examples/first_flowsheet.cpp DESTINATION ${WORK}/app)
# No other copy of the package may answer: the user's registry and the
# system's are left out, the prefix is the only path given.
# Compiled and linked as the tree was (a sanitizer build's program must
# carry the sanitizers' runtime that its libraries need).
run("configuring the user's project" ${CMAKE_COMMAND} -S ${WORK}/app -B ${WORK}/app-build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH=${prefix}
    "-DCMAKE_CXX_FLAGS=${CXXFLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LDFLAGS}"
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF)
file(STRINGS ${WORK}/app-build/CMakeCache.txt found REGEX "^Vandor_DIR:")
file(GLOB config_dir ${prefix}/lib*/cmake/Vandor ${prefix}/lib/*/cmake/Vandor)
if(NOT found STREQUAL "Vandor_DIR:PATH=${config_dir}")
  message(FATAL_ERROR "the package came from elsewhere than ${prefix}: ${found}")
endif()
run("building the user's project" ${CMAKE_COMMAND} --build ${WORK}/app-build)

# Run away from both trees, with no library path: what it loads, it finds
# through the prefix.
unset(ENV{LD_LIBRARY_PATH})
run("the installed first flowsheet" ${WORK}/app-build/first_flowsheet)
message("${output}")
foreach(line "^steady state: T " "\n 0.0500 ")
  if(NOT output MATCHES "${line}")
    message(FATAL_ERROR "the first flowsheet's output lacks ${line}")
  endif()
endforeach()
