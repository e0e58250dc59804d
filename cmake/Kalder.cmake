# Build helpers shared by every subsystem folder.
#
# Sources are gathered by folder so that new files need no CMake edit:
#   kalder_library(<target> DIR <dir> [QT] [SHARED] [DEPS ...] [EXCLUDE <subdir>...])
#     every .cpp below <dir>, leaving out ui/ and tests/ folders (and EXCLUDE ones)
#     unless QT is given, in which case <dir> itself is the ui/ folder.
#   kalder_tests(<target> [QT] [DIR <dir>...] DEPS ...)
#     one GoogleTest executable of every .cpp in the <dir>s (and their sub-folders
#     other than data/; test data from the first one's data/), discovered by CTest
#     when the tests run. A tiny tests/ folder of a sub-folder joins its folder's
#     executable so, rather than linking one of its own.
#   kalder_test_build(<target> [QT])
#     the build settings of kalder_tests, for a test executable made otherwise.
#   kalder_discover_tests(<target> [PROPERTIES ...])
#     registers its tests with CTest, each in folders of its own
#     (cmake/testhome.sh: HOME, XDG folders, TMPDIR).
#   kalder_fuzz_drivers(<name> <libfuzzer> <dir> <library>)
#     the drivers of a folder's fuzz entries (scripts/fuzz).
#
# Test executables compile fast: their sources are unity batches (KALDER_UNITY),
# at -Og (the libraries they test keep the build type's level), on one of two
# shared precompiled headers of the standard library, GoogleTest and Qt.

function(_kalder_collect out dir)
  cmake_parse_arguments(C "" "" "SKIP" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
  set(kept)
  foreach(f IN LISTS all)
    file(RELATIVE_PATH rel "${dir}" "${f}")
    set(skip FALSE)
    foreach(s IN LISTS C_SKIP)
      if(rel MATCHES "^(.*/)?${s}/")
        set(skip TRUE)
      endif()
    endforeach()
    if(NOT skip)
      list(APPEND kept "${f}")
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

function(kalder_library target)
  cmake_parse_arguments(L "QT;SHARED" "DIR" "DEPS;EXCLUDE" ${ARGN})
  if(NOT L_DIR)
    set(L_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(L_QT)
    _kalder_collect(srcs "${L_DIR}" SKIP tests ${L_EXCLUDE})
  else()
    _kalder_collect(srcs "${L_DIR}" SKIP ui tests ${L_EXCLUDE})
  endif()
  if(NOT srcs)
    # Headers only so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${L_DEPS})
    return()
  endif()
  if(L_SHARED)
    add_library(${target} SHARED ${srcs})
  else()
    add_library(${target} STATIC ${srcs})
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${L_DEPS})
  if(L_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} PUBLIC Qt6::Widgets)
  endif()
  if(KALDER_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()

# The two drivers of a folder's fuzz entries, built into build/tools/: <name>
# of <dir>/driver/main.cpp (the entries' own mutating driver) and, with
# KALDER_LIBFUZZER, <libfuzzer> of <dir>/libfuzzer/main.cpp (clang's
# libFuzzer), both over the library of the entries.
#   kalder_fuzz_drivers(<name> <libfuzzer> <dir> <library>)
function(kalder_fuzz_drivers name libfuzzer dir library)
  add_executable(${name} ${dir}/driver/main.cpp)
  target_link_libraries(${name} PRIVATE ${library})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tools)
  if(KALDER_LIBFUZZER)
    add_executable(${libfuzzer} ${dir}/libfuzzer/main.cpp)
    target_link_libraries(${libfuzzer} PRIVATE ${library})
    target_link_options(${libfuzzer} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${libfuzzer} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tools)
  endif()
endfunction()

# The headers most test sources include, compiled once for all test executables.
set(_kalder_test_pch_headers
  <gtest/gtest.h> <gmock/gmock.h>
  <algorithm> <cstdint> <cstdlib> <cstring> <filesystem> <fstream> <functional>
  <map> <memory> <optional> <set> <sstream> <string> <vector>)
set(_kalder_test_pch_qt_headers
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QLabel> <QLineEdit>
  <QListWidget> <QMdiArea> <QPlainTextEdit> <QPushButton> <QRadioButton> <QString>
  <QWidget>)

# What every test executable and its precompiled header's owner share: a
# precompiled header is used only where the flags match.
function(_kalder_test_flags target)
  target_link_libraries(${target} PRIVATE GTest::gmock GTest::gtest_main Threads::Threads)
  # Test code is not the program: a light optimisation builds it in a fraction
  # of the time and leaves the tests' behaviour alone.
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Og>)
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    # ccache keeps a precompiled header and the compilations on it only so. The
    # header itself must come from the cache too: made anew it is never the same
    # file twice, and every compilation on it would miss.
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
endfunction()

# The owners of the two headers: executables of an empty main, flagged as the
# test executables are.
function(_kalder_test_pch_owner target qt)
  set(stub ${PROJECT_BINARY_DIR}/kalder_test_pch.cpp)
  file(CONFIGURE OUTPUT ${stub} CONTENT "// Owner of the tests' precompiled header.\n")
  add_executable(${target} EXCLUDE_FROM_ALL ${stub})
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir)
  _kalder_test_flags(${target})
  target_precompile_headers(${target} PRIVATE ${_kalder_test_pch_headers})
  if(qt)
    target_link_libraries(${target} PRIVATE Qt6::Widgets)
    target_precompile_headers(${target} PRIVATE ${_kalder_test_pch_qt_headers})
  endif()
endfunction()
_kalder_test_pch_owner(kalder_test_pch FALSE)
_kalder_test_pch_owner(kalder_test_pch_qt TRUE)

# Batches are cut anew as files come and go, so a clash of two files' names may
# hide until then; 0 compiles each test executable as one file and shows them all.
set(KALDER_TEST_UNITY_BATCH 8 CACHE STRING "Test sources per unity batch (0: a test executable in one)")

# What makes a test executable build fast: test flags (ccache kept on a
# precompiled header), the shared precompiled header (QT: the one with the Qt
# widgets), unity batches.
# kalder_tests calls it; a test executable made otherwise calls it too.
function(kalder_test_build target)
  cmake_parse_arguments(B "QT" "" "" ${ARGN})
  _kalder_test_flags(${target})
  if(B_QT)
    target_precompile_headers(${target} REUSE_FROM kalder_test_pch_qt)
  else()
    target_precompile_headers(${target} REUSE_FROM kalder_test_pch)
  endif()
  if(KALDER_UNITY)
    # The files of one test executable share a translation unit: their
    # file-local names must differ (docs/ARCHITECTURE.md, Build). A class of a
    # file with a base of its anonymous namespace is no fault there.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KALDER_TEST_UNITY_BATCH})
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

function(kalder_tests target)
  cmake_parse_arguments(T "QT" "" "DIR;DEPS" ${ARGN})
  if(NOT T_DIR)
    set(T_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
  set(srcs)
  foreach(dir IN LISTS T_DIR)
    _kalder_collect(dir_srcs "${dir}" SKIP data)
    list(APPEND srcs ${dir_srcs})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  list(GET T_DIR 0 first_dir)
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${T_DEPS} kalder_testing)
  if(T_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    kalder_test_build(${target} QT)
  else()
    kalder_test_build(${target})
  endif()
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    KALDER_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KALDER_BINARY_DIR="${PROJECT_BINARY_DIR}"
    KALDER_TEST_DATA_DIR="${first_dir}/data")
  kalder_discover_tests(${target}
    PROPERTIES ENVIRONMENT_MODIFICATION "KALDER_PROGRAM_DIR=set:${PROJECT_BINARY_DIR}/bin")
endfunction()

# Registers the tests of a test executable with CTest, each run through
# cmake/testhome.sh in a HOME, configuration, data and temporary folder of
# its own, headless (QT_QPA_PLATFORM=offscreen). PROPERTIES adds to that.
function(kalder_discover_tests target)
  cmake_parse_arguments(D "" "" "PROPERTIES" ${ARGN})
  set_target_properties(${target} PROPERTIES
    CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/testhome.sh)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    # One variable per property: a list inside ENVIRONMENT would be split
    # into property names by the discovery.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${D_PROPERTIES}
    TIMEOUT 600)
endfunction()
