# Input floods: a tool that floods a window through XTEST, and tests that run
# the real program under it on a private virtual display.
if(NOT X11_Xtst_FOUND)
    message(FATAL_ERROR "the flood tests need the XTEST client library (libxtst-dev)")
endif()

add_executable(curvanel-flood support/flood.cpp)
target_link_libraries(curvanel-flood PRIVATE curvanel_x11 X11::Xtst)
