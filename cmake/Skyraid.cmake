# Build helpers shared by every module.
#
# A layer folder (engine/, framework/, tests/, ...) calls skyraid_add_modules(), which adds
# every folder below it that holds a CMakeLists.txt, in sorted order. Module CMakeLists never
# call add_subdirectory themselves, so adding a module touches no shared file.

include_guard(GLOBAL)
find_package(PkgConfig REQUIRED)

add_library(skyraid_options INTERFACE)
target_include_directories(skyraid_options INTERFACE "${PROJECT_SOURCE_DIR}")
target_compile_options(skyraid_options INTERFACE -Wall -Wextra)
# No fused multiply-add: single-precision gameplay arithmetic gives the same result in every
# build and on every machine, so one seed gives one battle.
target_compile_options(skyraid_options INTERFACE -ffp-contract=off)
target_compile_definitions(skyraid_options INTERFACE
  SKYRAID_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
if(SKYRAID_WERROR)
  target_compile_options(skyraid_options INTERFACE -Werror)
endif()

if(SKYRAID_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(SKYRAID_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SKYRAID_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  # clang 14's function-type check cannot compile coroutines ("Cannot represent a difference
  # across sections"); the rest of the undefined-behaviour checks stay on.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize=function)
  add_custom_target(skyraid_fuzzers)
endif()

function(skyraid_add_modules)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt")
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    get_filename_component(dir "${list_file}" DIRECTORY)
    add_subdirectory("${dir}")
  endforeach()
endfunction()

# skyraid_pkg(<name> <pkg-config module>...): imported target PkgConfig::<name>, made once.
function(skyraid_pkg name)
  if(NOT TARGET PkgConfig::${name})
    pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${ARGN})
  endif()
endfunction()

# skyraid_library(<name> SOURCES ... [DEPS ...]): a static library of the project.
function(skyraid_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC skyraid_options ${ARG_DEPS})
endfunction()

# skyraid_game_library(): the one static library of the game proper (game/, ui/, client/), whose
# folders call one another freely. The lowest layer of the game makes it before its modules
# add to it.
function(skyraid_game_library)
  add_library(skyraid_game STATIC)
  target_link_libraries(skyraid_game PUBLIC skyraid_options)
endfunction()

# skyraid_game_sources(SOURCES ... [DEPS ...]): adds a module's sources to the game library and
# links the engine, framework and system libraries it needs; each is linked once however many
# modules name it.
function(skyraid_game_sources)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT TARGET skyraid_game)
    message(FATAL_ERROR "skyraid_game_sources: the game library is made by game/CMakeLists.txt first")
  endif()
  target_sources(skyraid_game PRIVATE ${ARG_SOURCES})
  get_target_property(linked skyraid_game LINK_LIBRARIES)
  set(deps "")
  foreach(dep IN LISTS ARG_DEPS)
    if(NOT dep IN_LIST linked AND NOT dep IN_LIST deps)
      list(APPEND deps ${dep})
    endif()
  endforeach()
  if(deps)
    target_link_libraries(skyraid_game PUBLIC ${deps})
  endif()
endfunction()

# skyraid_test(<name> SOURCES ... [DEPS ...]): a GoogleTest program registered with CTest.
function(skyraid_test name)
  if(NOT SKYRAID_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE skyraid_options ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}")
endfunction()

# skyraid_benchmark(<name> SOURCES ... [DEPS ...]): a Google Benchmark program (built, not run by CTest).
function(skyraid_benchmark name)
  if(NOT SKYRAID_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE skyraid_options ${ARG_DEPS} benchmark::benchmark_main)
endfunction()

# skyraid_fuzzer(<name> SOURCES ... [DEPS ...] [CORPUS <dir>]): a libFuzzer target, run by CTest
# for SKYRAID_FUZZ_SECONDS from a copy of its seed corpus; any crash, leak, hang or sanitizer
# report fails the test.
function(skyraid_fuzzer name)
  if(NOT SKYRAID_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE skyraid_options ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(skyraid_fuzzers ${name})
  set(work "${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus")
  set(seeds "")
  if(ARG_CORPUS)
    set(seeds "${ARG_CORPUS}")
  endif()
  add_test(NAME fuzz.${name}
    COMMAND sh -c "mkdir -p '${work}' && exec \"$0\" -max_total_time=${SKYRAID_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 '${work}' ${seeds}"
            $<TARGET_FILE:${name}>)
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()
