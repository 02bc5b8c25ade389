# A thousand devices logged in against one, idle, and all reset at once. Run it by hand; it is no test.
add_executable(fleet_bench ${CMAKE_CURRENT_SOURCE_DIR}/FleetBench.cpp)
target_link_libraries(fleet_bench PRIVATE velkor velkor_simulated_device)
