# Input floods: a tool that floods a window through XTEST, and tests that run
# the real program under it on a private virtual display.
if(NOT X11_Xtst_FOUND)
    message(FATAL_ERROR "the flood tests need the XTEST client library (libxtst-dev)")
endif()

add_executable(curvanel-flood support/flood.cpp)
target_link_libraries(curvanel-flood PRIVATE curvanel_x11 X11::Xtst)

# What the program does with a quit that SDL's full queue drops, in-process.
target_sources(curvanel_tests PRIVATE DroppedQuitTest.cpp)

add_executable(curvanel_flood_tests FloodTest.cpp)
target_link_libraries(curvanel_flood_tests PRIVATE curvanel_x11 GTest::gtest_main)
target_compile_definitions(curvanel_flood_tests PRIVATE
    CURVANEL_BINARY="$<TARGET_FILE:curvanel>"
    CURVANEL_FLOOD="$<TARGET_FILE:curvanel-flood>")
add_dependencies(curvanel_flood_tests curvanel curvanel-flood)
gtest_discover_tests(curvanel_flood_tests DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 180)
