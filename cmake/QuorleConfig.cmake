# OpenCV is not required: an application with a host of its own links only Quorle::fx.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
find_package(OpenCVModules COMPONENTS core imgproc photo video objdetect)
list(POP_FRONT CMAKE_MODULE_PATH)

include(${CMAKE_CURRENT_LIST_DIR}/QuorleTargets.cmake)
