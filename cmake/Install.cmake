# The two libraries, their headers, the command, and a package with Quorle::fx and Quorle::opencv_host.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(headers ${CMAKE_INSTALL_INCLUDEDIR}/quorle)
set(package ${CMAKE_INSTALL_LIBDIR}/cmake/Quorle)

set_target_properties(quorle_fx PROPERTIES EXPORT_NAME fx)
set_target_properties(quorle_opencv_host PROPERTIES EXPORT_NAME opencv_host)
target_compile_features(quorle_fx PUBLIC cxx_std_20)
target_compile_features(quorle_opencv_host PUBLIC cxx_std_20)

install(TARGETS quorle)
install(TARGETS quorle_fx quorle_opencv_host EXPORT QuorleTargets INCLUDES DESTINATION ${headers})
install(FILES src/fx.h DESTINATION ${headers})
install(DIRECTORY src/host DESTINATION ${headers})
install(FILES src/runtime/resolution.h src/runtime/run.h src/runtime/table.h
  DESTINATION ${headers}/runtime)
install(FILES src/opencv_host/session.h DESTINATION ${headers}/opencv_host)

write_basic_package_version_file(QuorleConfigVersion.cmake COMPATIBILITY AnyNewerVersion)
install(EXPORT QuorleTargets NAMESPACE Quorle:: DESTINATION ${package})
install(FILES cmake/QuorleConfig.cmake cmake/FindOpenCVModules.cmake
  ${PROJECT_BINARY_DIR}/QuorleConfigVersion.cmake DESTINATION ${package})
