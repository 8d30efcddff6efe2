# bench_link: the console's link and session against the simulated unit on a
# pseudo-terminal: exchange rate, turnaround, and a full-size file fetch.
add_executable(bench_link ${CMAKE_CURRENT_LIST_DIR}/bench_link.cpp)
target_link_libraries(bench_link PRIVATE simunit orbanex_session)
set_target_properties(bench_link PROPERTIES AUTOMOC OFF)
