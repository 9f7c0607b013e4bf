# declimap_add_test: the one way a test program is built and registered with CTest.
#
#   declimap_add_test(<name>
#     SOURCES <file>...           the program's sources: <thing>_test.cpp and its helpers
#     [LIBRARIES <target>...]     what it links besides its test framework
#     [GTEST]                     Google Test, the whole program as one CTest test named <name>,
#                                 its cases in a random order (--gtest_shuffle), three times over
#                                 with the label unit; otherwise Qt Test (AUTOMOC on), one CTest
#                                 test named <name>
#     [OWN_MAIN]                  with GTEST: the program has its own main (no gtest_main)
#     [DEPENDS <target>...]       targets the test runs (a program, a helper) built first
#     [DEFINITIONS <def>...]      compile definitions (DECLIMAP_SOURCE_DIR is always set)
#     [ENVIRONMENT <var=value>...]
#     [LABELS <label>...]         default: unit (tools/test-trees.sh: which tree runs which label)
#     [TIMEOUT <seconds>]         default: 300; 1200 with GTEST (every case in one process)
#     [OFFSCREEN])                Qt's offscreen platform: no display needed
#
# The executable is named <name> with dots turned into underscores and "_test" added, so the
# CTest name says what is tested and the binary is easy to find in the build tree.
include_guard(GLOBAL)

# Without GoogleTest the programs written with it are skipped, each named in the configure log;
# the Qt Test programs and the script tests are built and run all the same.
find_package(GTest QUIET)
if(NOT GTest_FOUND)
  message(STATUS "GoogleTest not found: the tests written with it are skipped (named below); "
                 "install libgtest-dev to build them")
endif()

function(declimap_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "GTEST;OWN_MAIN;OFFSCREEN" "TIMEOUT"
                        "SOURCES;LIBRARIES;DEFINITIONS;ENVIRONMENT;LABELS;DEPENDS")
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "declimap_add_test(${name}): SOURCES is required")
  endif()
  string(REPLACE "." "_" target "${name}_test")
  if(arg_GTEST AND NOT GTest_FOUND)
    message(STATUS "  skipped without GoogleTest: ${name}")
    return()
  endif()
  if(NOT arg_LABELS)
    set(arg_LABELS unit)
  endif()
  if(NOT arg_TIMEOUT AND arg_GTEST)
    set(arg_TIMEOUT 1200)
  elseif(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  set(environment ${arg_ENVIRONMENT})
  if(arg_OFFSCREEN)
    list(APPEND environment "QT_QPA_PLATFORM=offscreen")
  endif()

  add_executable(${target} ${arg_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE DECLIMAP_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ${arg_DEFINITIONS})
  if(arg_DEPENDS)
    add_dependencies(${target} ${arg_DEPENDS})
  endif()

  if(arg_GTEST)
    if(arg_OWN_MAIN)
      target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} GTest::gtest)
    else()
      target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} GTest::gtest_main)
    endif()
    # The whole program in one process, as a developer runs it: a process per case costs its
    # start-up a thousand times over and hides cases that lean on each other. The order is
    # shuffled (the seed is printed: --gtest_random_seed=N repeats it) so that such a case
    # fails; the unit programs, quick, run three orders.
    set(order --gtest_shuffle)
    if("unit" IN_LIST arg_LABELS)
      list(APPEND order --gtest_repeat=3)
    endif()
    add_test(NAME ${name} COMMAND ${target} ${order})
    set_tests_properties(${name} PROPERTIES
      LABELS "${arg_LABELS}" ENVIRONMENT "${environment}" TIMEOUT ${arg_TIMEOUT})
  else()
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} Qt6::Test)
    add_test(NAME ${name} COMMAND ${target})
    set_tests_properties(${name} PROPERTIES
      LABELS "${arg_LABELS}" ENVIRONMENT "${environment}" TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()

# declimap_add_locale_tests: one CTest test per locale a user's desktop may be set to, named
# <name>.<locale>: C, en_US, fr_FR and de_DE (LC_ALL and LANG), and de_DE for the numbers alone
# (LC_NUMERIC, named de_DE_numeric). The command runs through tests/with_locale.sh, which
# builds the locale in a temporary folder; DECLIMAP_TEST_DECIMAL_POINT holds the decimal point
# that locale writes ("." or ","), so the test can check that the locale did take effect.
#
#   declimap_add_locale_tests(<name> COMMAND <command>... [ENVIRONMENT <var=value>...]
#                             [LABELS <label>...] [TIMEOUT <seconds>] [OFFSCREEN])
# Each carries the label locale besides its own, so that one tree runs the matrix.
set(DECLIMAP_TEST_LOCALES
  "C|C|." "en_US|en_US.UTF-8|." "fr_FR|fr_FR.UTF-8|," "de_DE|de_DE.UTF-8|,"
  "de_DE_numeric|LC_NUMERIC=de_DE.UTF-8|,")

function(declimap_add_locale_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "OFFSCREEN" "TIMEOUT" "COMMAND;ENVIRONMENT;LABELS")
  if(NOT arg_COMMAND)
    message(FATAL_ERROR "declimap_add_locale_tests(${name}): COMMAND is required")
  endif()
  # A test program that was skipped (no GoogleTest) is not run under the locales either.
  string(REGEX MATCHALL "\\$<TARGET_FILE:[^>]+>" programs "${arg_COMMAND}")
  foreach(program IN LISTS programs)
    string(REGEX REPLACE "^\\$<TARGET_FILE:([^>]+)>$" "\\1" program "${program}")
    if(NOT TARGET ${program})
      message(STATUS "  skipped without ${program}: ${name} under each locale")
      return()
    endif()
  endforeach()
  if(NOT arg_LABELS)
    set(arg_LABELS unit)
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  if(arg_OFFSCREEN)
    list(APPEND arg_ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  foreach(case IN LISTS DECLIMAP_TEST_LOCALES)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 suffix)
    list(GET fields 1 locale)
    list(GET fields 2 point)
    add_test(NAME ${name}.${suffix}
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/with_locale.sh ${locale} ${arg_COMMAND})
    set(environment ${arg_ENVIRONMENT} "DECLIMAP_TEST_DECIMAL_POINT=${point}")
    set_tests_properties(${name}.${suffix} PROPERTIES
      ENVIRONMENT "${environment}"
      LABELS "${arg_LABELS};locale" SKIP_RETURN_CODE 77 TIMEOUT ${arg_TIMEOUT})
  endforeach()
endfunction()
