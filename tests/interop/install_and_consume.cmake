# Installs a build tree into a fresh prefix, checks what landed there, then configures,
# builds and runs a separate project that finds the library with find_package.
#
# Run with cmake -P and these variables:
#   BUILD_TREE     the configured and built project to install
#   CONSUMER_DIR   source of the consumer project
#   WORK_DIR       scratch directory, emptied first
#   GENERATOR, MAKE_PROGRAM, CXX_COMPILER, BUILD_TYPE, LIBDIR, BINDIR, INCLUDEDIR
cmake_minimum_required(VERSION 3.20)

foreach(var BUILD_TREE CONSUMER_DIR WORK_DIR GENERATOR CXX_COMPILER LIBDIR BINDIR INCLUDEDIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "install_and_consume: ${var} is not set")
  endif()
endforeach()
if(NOT BUILD_TYPE)
  set(BUILD_TYPE Release)
endif()

set(prefix ${WORK_DIR}/prefix)
set(consumer_build ${WORK_DIR}/consumer)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
  message(STATUS "${what}: ok")
endfunction()

run_step("install" ${CMAKE_COMMAND} --install ${BUILD_TREE} --prefix ${prefix} --config ${BUILD_TYPE})

foreach(file
    ${BINDIR}/tjmap
    ${INCLUDEDIR}/orientation/orientation.hpp
    ${INCLUDEDIR}/orientation/orientation.h
    ${LIBDIR}/cmake/orientation/orientationConfig.cmake
    ${LIBDIR}/cmake/orientation/orientationConfigVersion.cmake
    ${LIBDIR}/cmake/orientation/orientationTargets.cmake)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "install did not produce ${file}")
  endif()
endforeach()

set(configure_args
  -S ${CONSUMER_DIR} -B ${consumer_build} -G ${GENERATOR}
  -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
  -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
  -DCMAKE_PREFIX_PATH=${prefix}
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
if(MAKE_PROGRAM)
  list(APPEND configure_args -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
endif()
run_step("configure consumer" ${CMAKE_COMMAND} ${configure_args})

# The package must come from the fresh prefix, not from anywhere else on the machine.
file(STRINGS ${consumer_build}/CMakeCache.txt found_dir REGEX "^orientation_DIR:")
string(REGEX REPLACE "^[^=]*=" "" found_dir "${found_dir}")
file(REAL_PATH "${found_dir}" found_dir)
file(REAL_PATH "${prefix}" real_prefix)
string(FIND "${found_dir}" "${real_prefix}/" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "find_package found orientation in ${found_dir}, not under ${prefix}")
endif()

run_step("build consumer" ${CMAKE_COMMAND} --build ${consumer_build} --config ${BUILD_TYPE})

find_program(consumer_exe consumer PATHS ${consumer_build} ${consumer_build}/${BUILD_TYPE}
             NO_DEFAULT_PATH REQUIRED)
run_step("run consumer" ${consumer_exe})
