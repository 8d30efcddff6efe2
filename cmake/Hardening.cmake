# The hardening the Debian archive builds its programs with (dpkg-buildflags with
# hardening=+all), for every build of the suite: stack protector, stack-clash and
# control-flow protection, format checks, position-independent executables, full RELRO
# with immediate binding, and fortified C library calls.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection
                    -Wformat -Werror=format-security)
add_link_options(LINKER:-z,relro LINKER:-z,now)

# The fortified calls are only compiled in with optimisation, and the sanitizers replace
# the same functions; Debug and instrumented builds go without them rather than with a
# warning that -Werror would turn into a failure.
if(NOT SUITE_SANITIZE AND NOT SUITE_TSAN AND NOT SUITE_FUZZ)
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()

# The same sources give the same programs whatever folder they are built in: the source
# and build folders appear under fixed names in debug information and in __FILE__
# (debuggers find the sources with `set substitute-path /usr/src/orbanex <source folder>`).
# The compiler cache ignores the folders in these options, so work trees side by side
# still share it.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=/usr/src/orbanex
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=/usr/src/orbanex/build)
