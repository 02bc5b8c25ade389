# Events delivered to a host against JsonCpp parsing the same pushes. Run it by hand; it is no test.
find_package(benchmark REQUIRED)
add_executable(event_delivery_bench ${CMAKE_CURRENT_SOURCE_DIR}/EventDeliveryBench.cpp)
target_link_libraries(event_delivery_bench PRIVATE velkor_internal velkor_simulated_device benchmark::benchmark)
