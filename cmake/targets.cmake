# The kinds of target in this tree. Each takes every source file below its folder.

# Adds the folders that match the patterns.
function(fravel_add_folders)
    foreach(pattern IN LISTS ARGN)
        file(GLOB lists CONFIGURE_DEPENDS "${pattern}/CMakeLists.txt")
        foreach(list IN LISTS lists)
            get_filename_component(folder "${list}" DIRECTORY)
            add_subdirectory("${folder}")
        endforeach()
    endforeach()
endfunction()

# fravel_library(<name> [<library it links>...])
function(fravel_library name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(fravel_${name} STATIC ${sources})
    target_include_directories(fravel_${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    list(TRANSFORM ARGN PREPEND fravel_)
    target_link_libraries(fravel_${name} PUBLIC ${ARGN})
endfunction()

# fravel_program(<name> <library it links>...): a library, so that tests reach the program's
# insides, and the executable made of it and main.cpp.
function(fravel_program name)
    fravel_library(${name} ${ARGN})
    add_executable(${name} main.cpp)
    target_link_libraries(${name} PRIVATE fravel_${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
    install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()

# An executable over the test kit. LINKS names the libraries it calls, RUNS the programs it starts.
function(fravel_kit_executable target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS;RUNS")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    # What is about one host lies in a folder named after it.
    if(WIN32)
        list(FILTER sources EXCLUDE REGEX "/posix/[^/]+$")
    else()
        list(FILTER sources EXCLUDE REGEX "/windows/[^/]+$")
    endif()
    add_executable(${target} ${sources})
    list(TRANSFORM arg_LINKS PREPEND fravel_)
    target_link_libraries(${target} PRIVATE ${arg_LINKS} fravel_kit)
    if(arg_RUNS)
        add_dependencies(${target} ${arg_RUNS})
    endif()
endfunction()

# fravel_tests(<name> [LINKS <library>...] [RUNS <program>...] [SHARDS <count under an emulator>]
#              [MINUTES <time limit of a shard under an emulator>])
function(fravel_tests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SHARDS;MINUTES" "LINKS;RUNS")
    fravel_kit_executable(${name}_tests LINKS ${arg_LINKS} RUNS ${arg_RUNS})
    target_link_libraries(${name}_tests PRIVATE fravel_test_main)
    if(CMAKE_CROSSCOMPILING)
        if(NOT arg_SHARDS)
            set(arg_SHARDS 4)
        endif()
        if(NOT arg_MINUTES)
            set(arg_MINUTES 10)
        endif()
        fravel_emulated_tests(${name} ${arg_SHARDS} ${arg_MINUTES})
    else()
        gtest_discover_tests(${name}_tests TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST
                             DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
    endif()
endfunction()

# Under an emulator a process takes seconds to start, so finding the tests one by one would take
# longer than running them: the executable runs all of its tests, split into a few shards. A shard's
# time limit is two to five times what the slowest shard took on a busy machine (fifteen at once
# beside seven busy loops on fifteen cores); a test that hangs fails sooner, at a deadline of the
# kit or of its own process.
function(fravel_emulated_tests name shards minutes)
    math(EXPR last "${shards} - 1")
    math(EXPR seconds "${minutes} * 60")
    foreach(shard RANGE ${last})
        add_test(NAME ${name}.${shard} COMMAND ${name}_tests)
        set_tests_properties(${name}.${shard} PROPERTIES TIMEOUT ${seconds} FIXTURES_REQUIRED emulator
                             ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
    endforeach()
endfunction()

# fravel_bench(<name> [LINKS <library>...] [RUNS <program>...])
function(fravel_bench name)
    fravel_kit_executable(${name}_bench ${ARGN})
    target_link_libraries(${name}_bench PRIVATE fravel_bench_main)
    set_target_properties(${name}_bench PROPERTIES
                          RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/measurements")
endfunction()
