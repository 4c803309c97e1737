# polyfold_library(NAME SOURCES ... DEPS ...): a subsystem library whose
# headers are included as "folder/Header.h" from the source root.
function(polyfold_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# polyfold_test(NAME SOURCES ... DEPS ... [LABELS ...]): one GoogleTest
# executable, its cases discovered by CTest.
function(polyfold_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} polyfold_test_support GTest::gtest_main)
    set(props "")
    if(ARG_LABELS)
        list(APPEND props LABELS "${ARG_LABELS}")
    endif()
    list(APPEND props ENVIRONMENT "${ARG_ENVIRONMENT}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()
