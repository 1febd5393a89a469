# One way to make a test executable: it links the project's libraries (never their sources),
# is registered with CTest, and runs from the source tree so that it finds its fixtures.
find_package(GTest REQUIRED)
include(GoogleTest)

set(TAVELO_AIRFOILS_DIR "${CMAKE_SOURCE_DIR}/../shared/airfoils" CACHE PATH
    "Folder of real airfoil coordinate files used by the tests")

# tavelo_gtest(NAME source... LINK library...)
function(tavelo_gtest name)
    cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        TAVELO_AIRFOILS_DIR="${TAVELO_AIRFOILS_DIR}"
        TAVELO_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60)
endfunction()

# tavelo_qtest(NAME source... LINK library...): a QtTest executable run on the offscreen platform.
function(tavelo_qtest name)
    cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
    find_package(Qt6 REQUIRED COMPONENTS Test Widgets)
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE ${ARG_LINK} Qt6::Test Qt6::Widgets)
    target_compile_definitions(${name} PRIVATE
        TAVELO_AIRFOILS_DIR="${TAVELO_AIRFOILS_DIR}"
        TAVELO_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
