# The console window's session services. The rules, read-back and report
# building, file services and menu tree building need QtCore only and are built
# with the session core; the windows and handlers need widgets.
add_library(orbanex_services_core STATIC
    FileServices.cpp FileServices.h
    MenuTreeBuilder.cpp MenuTreeBuilder.h
    PageReading.cpp PageReading.h
    ScriptedFileChooser.h
    ServiceRules.cpp ServiceRules.h)
target_include_directories(orbanex_services_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(orbanex_services_core PUBLIC orbanex_session Qt6::Core)
suite_add_qtests(PREFIX services LIBS orbanex_services_core simunit LABELS core
                 DIR ${CMAKE_CURRENT_SOURCE_DIR}/services_tests)

if(NOT SUITE_CORE_ONLY)
    add_library(orbanex_services STATIC
        CTransportTool.cpp CTransportTool.h
        DialogFileChooser.cpp DialogFileChooser.h
        PageIcons.cpp PageIcons.h
        SessionServices.cpp SessionServices.h)
    target_link_libraries(orbanex_services PUBLIC orbanex_services_core orbanex_widgets Qt6::Widgets)
    suite_add_qtests(PREFIX services_ui LIBS orbanex_services LABELS widgets
                     DIR ${CMAKE_CURRENT_SOURCE_DIR}/services_ui_tests)
endif()

# End to end: the real console window served by the simulated unit on a pseudo-terminal.
if(NOT SUITE_CORE_ONLY)
    suite_add_qtests(PREFIX services_e2e LIBS orbanex_window simunit LABELS window
                     DIR ${CMAKE_CURRENT_SOURCE_DIR}/services_e2e_tests)
endif()
