# Shared build settings and the helper that declares one library per layer.

set(LYRIMAX_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
    -Wno-unused-parameter -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND LYRIMAX_WARNINGS -Wshadow=local)
endif()

if(LYRIMAX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(LYRIMAX_FUZZ)
    # Every library gets coverage instrumentation; only the fuzz executables link the fuzzer main.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(LYRIMAX_SANITIZE OR LYRIMAX_FUZZ)
    # LeakSanitizer's suppressions, for every program of the build (see below).
    add_library(lyrimax_leak_suppressions OBJECT ${CMAKE_CURRENT_LIST_DIR}/LeakSuppressions.cpp)
endif()

# lyrimax_link_leak_suppressions(<folder>)
# In a sanitizer build, links LeakSanitizer's suppressions into every executable of the
# folder and its subfolders. The top folder calls it once every target exists, so a new
# test, fuzz target, benchmark or tool has them without asking.
function(lyrimax_link_leak_suppressions folder)
    if(NOT TARGET lyrimax_leak_suppressions)
        return()
    endif()
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            target_link_libraries(${target} PRIVATE lyrimax_leak_suppressions)
        endif()
    endforeach()
    get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    foreach(subfolder ${subfolders})
        lyrimax_link_leak_suppressions(${subfolder})
    endforeach()
endfunction()

# lyrimax_layer(<target> [PATTERNS <globs>...] [EXCLUDE <files>...] [DEPS <targets>...])
# Builds the .cpp files of the calling folder and its subfolders (or those matching
# PATTERNS, without the EXCLUDE files, which another target builds) into one static
# library. The include root is the source tree, so headers are named by path:
# "platform/rtl/String.h".
function(lyrimax_layer target)
    cmake_parse_arguments(L "" "" "PATTERNS;EXCLUDE;DEPS" ${ARGN})
    if(NOT L_PATTERNS)
        set(L_PATTERNS "*.cpp")
    endif()
    list(TRANSFORM L_PATTERNS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${L_PATTERNS})
    list(TRANSFORM L_EXCLUDE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    if(L_EXCLUDE)
        list(REMOVE_ITEM sources ${L_EXCLUDE})
    endif()
    if(NOT sources)
        # A layer whose sources are still to come: headers only.
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${L_DEPS})
        return()
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${target} PRIVATE ${LYRIMAX_WARNINGS})
    target_link_libraries(${target} PUBLIC ${L_DEPS})
endfunction()

# lyrimax_test(<name> [DEPS <targets>...])
# One GoogleTest executable from every .cpp in the calling folder; cases run with the
# source tree's tests/data folder available as LYRIMAX_TEST_DATA, each in a process with a
# home folder of its own (tests/TestMain.cpp).
# Tests that read pixels back from the X server belong to a suite whose name ends in
# "OnScreen": they carry the label "xscreen" and a lock of that name, so that the test
# runner (tools/run-tests) runs them one at a time on a display no other test draws on.
function(lyrimax_test name)
    cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_executable(${name} ${sources})
    # Test code is compiled without optimisation: it is two thirds of the build's compile
    # time and little of the tests' run time. The code under test keeps the build's flags.
    target_compile_options(${name} PRIVATE ${LYRIMAX_WARNINGS} -O0)
    target_compile_definitions(${name} PRIVATE LYRIMAX_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
    target_link_libraries(${name} PRIVATE ${T_DEPS} lyrimax_test_main GTest::gtest)
    # Every test runs in a process of its own. A position-independent executable this size
    # spends half its start-up applying relocations (hundreds of thousands under the
    # sanitizers); a fixed-address one has none to apply.
    target_link_options(${name} PRIVATE -no-pie)
    # Parsing GoogleTest's headers is most of a small test file's compile time.
    target_precompile_headers(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:<gtest/gtest.h$<ANGLE-R>>")
    include(GoogleTest)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-*OnScreen.*"
        PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "*OnScreen.*"
        PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" LABELS xscreen RESOURCE_LOCK xscreen)
endfunction()

# Where ccache is installed, compilations are reused across build folders and checkouts.
find_program(LYRIMAX_CCACHE ccache)
if(LYRIMAX_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_C_COMPILER_LAUNCHER ${LYRIMAX_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${LYRIMAX_CCACHE})
endif()

# lyrimax_gresource_bundle(<target> <c-name> <folder> <prefix> FILES <file>... [DEPENDS <file>...])
# Compiles the FILES (paths inside <folder>) into one GResource bundle linked into
# <target>, each at <prefix> plus its path in the folder. DEPENDS names what produces
# the files when they are built. The bundle is registered by calling
# <c-name>_register_resource() (extern "C"), once, before the first lookup.
function(lyrimax_gresource_bundle target cname folder prefix)
    cmake_parse_arguments(B "" "" "FILES;DEPENDS" ${ARGN})
    find_program(GLIB_COMPILE_RESOURCES glib-compile-resources REQUIRED)
    set(xml "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gresources>\n  <gresource prefix=\"${prefix}\">\n")
    foreach(f ${B_FILES})
        string(APPEND xml "    <file>${f}</file>\n")
    endforeach()
    string(APPEND xml "  </gresource>\n</gresources>\n")
    set(xml_file ${CMAKE_CURRENT_BINARY_DIR}/${cname}.gresource.xml)
    file(CONFIGURE OUTPUT ${xml_file} CONTENT "${xml}")
    set(source ${CMAKE_CURRENT_BINARY_DIR}/${cname}.gresource.c)
    add_custom_command(OUTPUT ${source}
        COMMAND ${GLIB_COMPILE_RESOURCES} --generate-source --manual-register --c-name ${cname}
                --sourcedir ${folder} --target ${source} ${xml_file}
        DEPENDS ${xml_file} ${B_DEPENDS}
        COMMENT "Compiling resources ${cname}")
    target_sources(${target} PRIVATE ${source})
    set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS "-w")
    target_link_libraries(${target} PRIVATE PkgConfig::GLIB)
endfunction()

# lyrimax_resources(<target> <c-name> <folder> [PREFIX <path>])
# Puts every file under <folder> into a bundle (see above), each at PREFIX (default
# /lyrimax/resources) plus its path in the folder: a file RCDATA/C1000 becomes the RCDATA
# resource "C1000".
function(lyrimax_resources target cname folder)
    cmake_parse_arguments(R "" "PREFIX" "" ${ARGN})
    if(NOT R_PREFIX)
        set(R_PREFIX /lyrimax/resources)
    endif()
    file(GLOB_RECURSE files RELATIVE ${folder} CONFIGURE_DEPENDS ${folder}/*)
    set(deps "")
    foreach(f ${files})
        list(APPEND deps ${folder}/${f})
    endforeach()
    lyrimax_gresource_bundle(${target} ${cname} ${folder} ${R_PREFIX} FILES ${files} DEPENDS ${deps})
endfunction()
