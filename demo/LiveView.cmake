# Live view from the simulated device, ending in a snapshot.
add_executable(live_view_demo ${CMAKE_CURRENT_SOURCE_DIR}/LiveViewDemo.cpp)
target_link_libraries(live_view_demo PRIVATE velkor_test_support)
add_dependencies(live_view_demo qzplay)
# The library looks for the play library beside itself, which is this program here.
file(CREATE_LINK ../libqzplay.so ${CMAKE_CURRENT_BINARY_DIR}/libqzplay.so SYMBOLIC)
