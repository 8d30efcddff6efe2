# bench_logscope: log load, point recompute, repaint, CSV export and memory of the log viewer.
add_executable(bench_logscope ${CMAKE_CURRENT_LIST_DIR}/bench_logscope.cpp)
target_link_libraries(bench_logscope PRIVATE logscope_ui)
