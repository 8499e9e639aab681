include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

get_property(zorva_libraries GLOBAL PROPERTY ZORVA_LIBRARIES)
install(TARGETS zorva ${zorva_libraries}
        EXPORT ZorvaTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY src/ DESTINATION include/zorva FILES_MATCHING PATTERN "*.h")
install(EXPORT ZorvaTargets NAMESPACE Zorva:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Zorva)
if(TARGET zorva_qt)
  set(ZORVA_WITH_QT ON)
else()
  set(ZORVA_WITH_QT OFF)
endif()
configure_package_config_file(cmake/ZorvaConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/ZorvaConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Zorva)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/ZorvaConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ZorvaConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/ZorvaConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Zorva)
