# Reading the sizes of a parameter set and the type of a slice, as each frame of a talk stream does. Run it by
# hand; it is no test.
find_package(benchmark REQUIRED)
add_executable(h264_headers_bench ${CMAKE_CURRENT_SOURCE_DIR}/H264HeadersBench.cpp)
target_link_libraries(h264_headers_bench PRIVATE velkor_internal benchmark::benchmark_main)
