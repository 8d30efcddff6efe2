# The COM setting window and the main window's commands around it: opening the
# window (104) and switching the traffic trace (106). It uses the console's
# message boxes through the ConsoleDialogs interface only.
add_library(orbanex_comsetting STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ComSetting.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComSetting.h
    ${CMAKE_CURRENT_LIST_DIR}/ComSettingCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComSettingCommands.h
    ${CMAKE_CURRENT_LIST_DIR}/ConsoleDialogs.h
    ${CMAKE_CURRENT_LIST_DIR}/TraceFileChooser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TraceFileChooser.h
)
target_include_directories(orbanex_comsetting PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(orbanex_comsetting PUBLIC orbanex_supervision orbanex_widgets orbanex_link Qt6::Widgets)

suite_add_qtests(PREFIX comsetting LIBS orbanex_comsetting orbanex_session simunit suite_test_support LABELS window
                 DIR ${CMAKE_CURRENT_LIST_DIR}/tests/comsetting)
