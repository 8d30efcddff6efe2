# Connection supervision of the console: the configuration file, serial port
# discovery, USB hot-plug notices and the supervisor that keeps the status line
# in step with the link. QtCore only, so the main window and the tests share it.

set(ORBANEX_USB_VENDOR_ID "1209" CACHE STRING
    "USB vendor id of the handheld unit, four hexadecimal digits (its product id is 0001)")
if(NOT ORBANEX_USB_VENDOR_ID MATCHES "^[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]$")
    message(FATAL_ERROR "ORBANEX_USB_VENDOR_ID must be four hexadecimal digits, got '${ORBANEX_USB_VENDOR_ID}'")
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBUDEV REQUIRED IMPORTED_TARGET libudev)

add_library(orbanex_supervision STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ConfigFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConfigFile.h
    ${CMAKE_CURRENT_LIST_DIR}/ConnectionSupervisor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConnectionSupervisor.h
    ${CMAKE_CURRENT_LIST_DIR}/HotplugMonitor.h
    ${CMAKE_CURRENT_LIST_DIR}/PollingHotplugMonitor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PollingHotplugMonitor.h
    ${CMAKE_CURRENT_LIST_DIR}/PortDiscovery.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PortDiscovery.h
    ${CMAKE_CURRENT_LIST_DIR}/ScriptedHotplugMonitor.h
    ${CMAKE_CURRENT_LIST_DIR}/ScriptedPortDiscovery.h
    ${CMAKE_CURRENT_LIST_DIR}/SystemHotplugMonitor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemHotplugMonitor.h
    ${CMAKE_CURRENT_LIST_DIR}/SystemPortDiscovery.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SystemPortDiscovery.h
    ${CMAKE_CURRENT_LIST_DIR}/UnitIdentity.h
)
target_include_directories(orbanex_supervision PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(orbanex_supervision PUBLIC ORBANEX_USB_VENDOR_ID=0x${ORBANEX_USB_VENDOR_ID})
target_link_libraries(orbanex_supervision
    PUBLIC Qt6::Core
    PRIVATE Qt6::SerialPort PkgConfig::LIBUDEV)

