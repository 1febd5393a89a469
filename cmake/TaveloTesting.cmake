# One way to make a test executable: it links the project's libraries (never their sources),
# is registered with CTest, and runs from the source tree so that it finds its fixtures.
find_package(GTest REQUIRED)
include(GoogleTest)

# The folder of real airfoils: shared/airfoils beside the project; for a clone made elsewhere
# from a local repository (git clone /path/to/tavelo /tmp/copy), the folder beside the
# repository it was cloned from; or the environment's TAVELO_AIRFOILS_DIR. -D sets it outright.
set(tavelo_airfoils "${CMAKE_SOURCE_DIR}/../shared/airfoils")
if(NOT EXISTS "${tavelo_airfoils}/arf" AND DEFINED ENV{TAVELO_AIRFOILS_DIR})
    set(tavelo_airfoils "$ENV{TAVELO_AIRFOILS_DIR}")
elseif(NOT EXISTS "${tavelo_airfoils}/arf")
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${CMAKE_SOURCE_DIR}" remote get-url origin
                        OUTPUT_VARIABLE tavelo_origin OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE tavelo_git_status ERROR_QUIET)
        string(REGEX REPLACE "^file://" "" tavelo_origin "${tavelo_origin}")
        if(tavelo_git_status EQUAL 0 AND IS_ABSOLUTE "${tavelo_origin}"
           AND EXISTS "${tavelo_origin}/../shared/airfoils/arf")
            get_filename_component(tavelo_airfoils "${tavelo_origin}/../shared/airfoils" ABSOLUTE)
        endif()
    endif()
endif()
set(TAVELO_AIRFOILS_DIR "${tavelo_airfoils}" CACHE PATH
    "Folder of real airfoil coordinate files used by the tests")

# The tests read real airfoils from the shared data folder beside the project. Without it the
# program still builds and runs, and the test below says at once what is missing.
if(NOT EXISTS "${TAVELO_AIRFOILS_DIR}/arf" OR NOT EXISTS "${TAVELO_AIRFOILS_DIR}/dat")
    message(WARNING "No airfoil data at ${TAVELO_AIRFOILS_DIR}: the tests that read real "
                    "airfoils will fail. Put the project beside its shared/ folder, or configure "
                    "with -DTAVELO_AIRFOILS_DIR=/path/to/shared/airfoils.")
endif()
add_test(NAME airfoil_data_present
         COMMAND ${CMAKE_COMMAND} -E echo "airfoil data: ${TAVELO_AIRFOILS_DIR}")
set_tests_properties(airfoil_data_present PROPERTIES
    REQUIRED_FILES "${TAVELO_AIRFOILS_DIR}/arf/naca4412.arf;${TAVELO_AIRFOILS_DIR}/dat/n0012.dat")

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
