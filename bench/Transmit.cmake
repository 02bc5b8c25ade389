# A small transmit against a bare socket round trip of the same bytes. Run it by hand; it is no test.
find_package(benchmark REQUIRED)
add_executable(transmit_bench ${CMAKE_CURRENT_SOURCE_DIR}/TransmitBench.cpp)
target_link_libraries(transmit_bench PRIVATE velkor velkor_simulated_device benchmark::benchmark)
