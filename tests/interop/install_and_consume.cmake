# Installs a build tree into a fresh prefix, checks what landed there, then configures,
# builds and runs a separate project that finds the library with find_package, and
# builds and runs programs with nothing but the flags of the installed orientation.pc.
#
# Run with cmake -P and these variables:
#   BUILD_TREE     the configured and built project to install
#   CONSUMER_DIR   source of the consumer project
#   WORK_DIR       scratch directory, emptied first
#   README_CPP, README_C   the README's examples, as extracted
#   GENERATOR, MAKE_PROGRAM, CXX_COMPILER, C_COMPILER, BUILD_TYPE, LIBDIR, BINDIR, INCLUDEDIR
# and, where there are: Fortran_COMPILER and FORTRAN_SOURCE (a Fortran caller), PKG_CONFIG.
cmake_minimum_required(VERSION 3.20)

foreach(var BUILD_TREE CONSUMER_DIR WORK_DIR GENERATOR CXX_COMPILER C_COMPILER README_CPP README_C
    LIBDIR BINDIR INCLUDEDIR)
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
    ${INCLUDEDIR}/orientation/orientation.inc
    ${LIBDIR}/pkgconfig/orientation.pc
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
  -DCMAKE_C_COMPILER=${C_COMPILER}
  -DC_PROGRAM=${README_C}
  -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
  -DCMAKE_PREFIX_PATH=${prefix}
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
if(Fortran_COMPILER AND FORTRAN_SOURCE)
  list(APPEND configure_args -DCMAKE_Fortran_COMPILER=${Fortran_COMPILER}
       -DFORTRAN_PROGRAM=${FORTRAN_SOURCE})
endif()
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

foreach(name consumer consumer_c consumer_fortran)
  if(name STREQUAL "consumer_fortran" AND NOT (Fortran_COMPILER AND FORTRAN_SOURCE))
    continue()
  endif()
  find_program(${name}_exe ${name} PATHS ${consumer_build} ${consumer_build}/${BUILD_TYPE}
               NO_DEFAULT_PATH NO_CACHE REQUIRED)
  run_step("run ${name}" ${${name}_exe})
endforeach()

# pkg-config: compile and link with the installed file's flags and nothing else.
if(NOT PKG_CONFIG)
  message(STATUS "no pkg-config: its consumers are skipped")
  return()
endif()
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
# A shared library in a scratch prefix is found at run time through the loader's path.
set(ENV{LD_LIBRARY_PATH} "${prefix}/${LIBDIR}:$ENV{LD_LIBRARY_PATH}")
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs orientation
  RESULT_VARIABLE rc OUTPUT_VARIABLE pc_flags ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config --cflags --libs orientation failed:\n${err}")
endif()
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
set(pc_dir ${WORK_DIR}/pkg-config)
file(MAKE_DIRECTORY ${pc_dir})
set(programs "${CXX_COMPILER}|${README_CPP}|readme_cpp" "${C_COMPILER}|${README_C}|readme_c")
if(Fortran_COMPILER AND FORTRAN_SOURCE)
  list(APPEND programs "${Fortran_COMPILER}|${FORTRAN_SOURCE}|fortran_caller")
endif()
foreach(entry ${programs})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 compiler)
  list(GET entry 1 source)
  list(GET entry 2 name)
  run_step("pkg-config build of ${name}" ${compiler} ${source} ${pc_flags} -o ${pc_dir}/${name})
  run_step("pkg-config run of ${name}" ${pc_dir}/${name})
endforeach()
