# Shared build settings and the helpers every folder's CMakeLists uses.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

add_library(dovrel_options INTERFACE)
target_compile_options(dovrel_options INTERFACE -Wall -Wextra -Wpedantic)
if(DOVREL_SANITIZE)
  target_compile_options(dovrel_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(dovrel_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(dovrel_options INTERFACE DOVREL_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")

# dovrel_platform_service(NAME [DEPS platform_x ...] [PRIVATE_LIBS lib ...])
# One engine service: a static library over every .cpp in src/platform/NAME/.
# DEPS are the engine services below it (linked PUBLIC); PRIVATE_LIBS are its backends.
function(dovrel_platform_service name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_LIBS;PUBLIC_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(target platform_${name})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC dovrel_options ${ARG_DEPS} ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  set_property(GLOBAL APPEND PROPERTY DOVREL_PLATFORM_SERVICES ${target})
endfunction()

# dovrel_test(NAME [LIBS ...]) builds tests/NAME/*_test.cpp into tests_NAME and registers its tests.
function(dovrel_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  set(target tests_${name})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE test_support ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_precompile_headers(${target} REUSE_FROM test_pch)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()
