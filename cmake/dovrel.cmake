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

# Test code is compiled without optimisation in Debug builds: the sanitizers check it all the same,
# the engine and the game they drive keep -O1, and the optimiser was a third of the tests' build time.
add_library(dovrel_test_options INTERFACE)
target_compile_options(dovrel_test_options INTERFACE $<$<CONFIG:Debug>:-O0>)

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

# dovrel_test(NAME [TIMEOUT SECONDS] [LIBS ...]) builds tests/NAME/*_test.cpp into tests_NAME and
# registers its tests, each with a time limit of 120 s unless TIMEOUT says otherwise.
function(dovrel_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  set(target tests_${name})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE test_support dovrel_test_options ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_precompile_headers(${target} REUSE_FROM test_pch)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

# The debug and fuzz presets are unity builds (CMAKE_UNITY_BUILD): each target compiles its
# sources in batches of CMAKE_UNITY_BUILD_BATCH_SIZE files, so the headers and the templates they
# instantiate are compiled once a batch instead of once a file. Names in a file's anonymous namespace must then
# be unique within its target. The files below still define a name a neighbour defines too, so they
# keep a translation unit of their own; rename and take a file off this list rather than add one.
set(DOVREL_OWN_TRANSLATION_UNITS
  src/platform/data/json_reader.cpp   # Node(), a JSON cast beside platform::Node
  src/platform/tween/ease.cpp         # a kPi of its own beside platform::kPi
  src/ui/kestrova_curtain.cpp         # GraphicAlpha(), also in game_title_controller.cpp
  src/places/toggle_feedback_actions.cpp  # SetActive(Ref), also in city/vehicle_ai.cpp
  tests/scene/node_test.cpp           # Bare(), also in world_test.cpp
  tests/physics/rigidbody_test.cpp    # kSurfaceLayer, also in physics_test.cpp
  tests/interaction/receiver_storage_test.cpp  # Has(), also in interactable_test.cpp
)
function(dovrel_unity_exceptions)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  # Source properties belong to the folder whose CMakeLists made the target: the file's own folder
  # or the one above it (the game library is made in src/). Only folders CMake has read count.
  set(known ${CMAKE_SOURCE_DIR})
  set(queue ${CMAKE_SOURCE_DIR})
  while(queue)
    list(POP_FRONT queue dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND known ${subdirs})
    list(APPEND queue ${subdirs})
  endwhile()
  foreach(file IN LISTS DOVREL_OWN_TRANSLATION_UNITS)
    set(path ${CMAKE_SOURCE_DIR}/${file})
    get_filename_component(dir ${path} DIRECTORY)
    get_filename_component(parent ${dir} DIRECTORY)
    set(dirs)
    foreach(d ${dir} ${parent})
      if(d IN_LIST known)
        list(APPEND dirs ${d})
      endif()
    endforeach()
    if(EXISTS ${path} AND dirs)
      set_source_files_properties(${path} DIRECTORY ${dirs} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
