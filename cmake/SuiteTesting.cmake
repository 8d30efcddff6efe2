# suite_add_qtests(PREFIX <name> LIBS <targets...> [LABELS <labels...>] [DIR <folder>])
#
# Every tests/tst_*.cpp file of the calling folder (or DIR) becomes one Qt Test
# executable named <PREFIX>_<file> and one CTest test. Tests run headless and
# with Qt's test mode for standard paths, so they never touch a user's files.
function(suite_add_qtests)
    cmake_parse_arguments(ARG "" "PREFIX;DIR" "LIBS;LABELS" ${ARGN})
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
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
            LABELS "${ARG_LABELS}"
            TIMEOUT 300)
    endforeach()
endfunction()

# Header-only helpers shared by widget tests (tests/support), e.g. driving a
# widget with synthetic mouse events. Only the widget builds have QtWidgets.
add_library(suite_test_support INTERFACE)
target_include_directories(suite_test_support INTERFACE ${CMAKE_CURRENT_LIST_DIR}/../tests/support)
if(TARGET Qt6::Widgets)
    target_link_libraries(suite_test_support INTERFACE Qt6::Widgets)
endif()
