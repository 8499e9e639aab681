include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

get_property(zorva_libraries GLOBAL PROPERTY ZORVA_LIBRARIES)
install(TARGETS zorva zorva_core ${zorva_libraries}
        EXPORT ZorvaTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY src/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zorva FILES_MATCHING PATTERN "*.h")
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

# pkg-config files, relocatable: the prefix is found from the file's own folder. Static
# libraries link in reverse order of their layers, so each comes before those it uses.
set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH ZORVA_PC_UP /${pc_dir} /)
set(ZORVA_PC_CORE_LIBS "")
foreach(library IN LISTS zorva_libraries)
  if(NOT library STREQUAL "zorva_qt")
    set(ZORVA_PC_CORE_LIBS "-l${library} ${ZORVA_PC_CORE_LIBS}")
  endif()
endforeach()
string(STRIP "${ZORVA_PC_CORE_LIBS}" ZORVA_PC_CORE_LIBS)
configure_file(cmake/zorva.pc.in ${CMAKE_CURRENT_BINARY_DIR}/zorva.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zorva.pc DESTINATION ${pc_dir})
if(TARGET zorva_qt)
  configure_file(cmake/zorva-qt.pc.in ${CMAKE_CURRENT_BINARY_DIR}/zorva-qt.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zorva-qt.pc DESTINATION ${pc_dir})
endif()
