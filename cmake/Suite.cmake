# suite_add_library(<name> [LINKS <targets...>] [PRIVATE_LINKS <targets...>])
#
# A static library from the calling folder: src/*.cpp and include/<module>/*.h.
# Only include/ is public, so a header is named with its module
# ("link/DeviceLink.h") and a target sees the headers of what it links, nothing else.
function(suite_add_library name)
    cmake_parse_arguments(ARG "" "" "LINKS;PRIVATE_LINKS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/src/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/include/*/*.h)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
endfunction()

# Tests labelled "threads" exercise the reader thread against the window thread;
# the ThreadSanitizer build runs just these, and `thread_tests` builds just them.
add_custom_target(thread_tests)

# suite_add_qtests(PREFIX <name> LIBS <targets...> [LABELS <labels...>] [DIR <folder>]
#                  [WRAPPER <program>])
#
# Every tst_*.cpp file of the calling folder's tests/ (or DIR) becomes one Qt Test
# executable named <PREFIX>_<file> and one CTest test, run through WRAPPER if given. Tests run headless and
# with Qt's test mode for standard paths, so they never touch a user's files.
function(suite_add_qtests)
    cmake_parse_arguments(ARG "" "PREFIX;DIR;WRAPPER" "LIBS;LABELS" ${ARGN})
    if(NOT ARG_DIR)
        set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/tst_*.cpp)
    foreach(source IN LISTS sources)
        get_filename_component(stem ${source} NAME_WE)
        set(name ${ARG_PREFIX}_${stem})
        add_executable(${name} ${source})
        target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
        target_include_directories(${name} PRIVATE ${ARG_DIR})
        if(SUITE_TSAN)
            target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tools/tsan/clocklock.cpp)
        endif()
        add_test(NAME ${name} COMMAND ${ARG_WRAPPER} $<TARGET_FILE:${name}>)
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
            LABELS "${ARG_LABELS}"
            TIMEOUT 300)
        if("threads" IN_LIST ARG_LABELS)
            add_dependencies(thread_tests ${name})
        endif()
    endforeach()
endfunction()

# suite_version: "suite/version.h", generated from the project's version, with
# SUITE_VERSION as a string literal for --version and the information boxes.
configure_file(${PROJECT_SOURCE_DIR}/cmake/version.h.in ${PROJECT_BINARY_DIR}/generated/suite/version.h @ONLY)
add_library(suite_version INTERFACE)
target_include_directories(suite_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
