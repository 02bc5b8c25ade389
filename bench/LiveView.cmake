# Live view's delivery against a bare receive loop on the same stream. Run it by hand; it is no test.
add_executable(live_view_bench ${CMAKE_CURRENT_SOURCE_DIR}/LiveViewBench.cpp)
target_link_libraries(live_view_bench PRIVATE velkor velkor_simulated_device)
