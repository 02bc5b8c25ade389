# What `cmake --install` gives a host: the headers, the library with the play library beside it (where the
# library looks for it), a CMake package (find_package(velkor), target velkor::velkor) and velkor.pc.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VELKOR_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/velkor)

target_include_directories(velkor INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
install(TARGETS velkor EXPORT velkorTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development)
install(TARGETS qzplay LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/velkor DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT Development)

install(EXPORT velkorTargets NAMESPACE velkor:: DESTINATION ${VELKOR_PACKAGE_DIR} COMPONENT Development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/velkorConfig.cmake.in velkorConfig.cmake
                              INSTALL_DESTINATION ${VELKOR_PACKAGE_DIR})
write_basic_package_version_file(velkorConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/velkorConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/velkorConfigVersion.cmake
        DESTINATION ${VELKOR_PACKAGE_DIR} COMPONENT Development)

# The prefix is found from where velkor.pc lies, so that `cmake --install --prefix` may move the tree.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(VELKOR_PC_PREFIX ${CMAKE_INSTALL_PREFIX})
    set(VELKOR_PC_LIBDIR ${CMAKE_INSTALL_LIBDIR})
else()
    file(RELATIVE_PATH up /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
    string(REGEX REPLACE "/$" "" up "${up}")
    set(VELKOR_PC_PREFIX "\${pcfiledir}/${up}")
    set(VELKOR_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
    set(VELKOR_PC_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR})
else()
    set(VELKOR_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/velkor.pc.in velkor.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/velkor.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT Development)
