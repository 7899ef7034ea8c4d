# cmake -DAPP_ID=... -DVERSION=... -DSOURCE=... -DOUT=... -P ScreenshotMetainfo.cmake:
# writes the metainfo as a build that publishes docs/figure.png would, and
# validates it.
set(CURVANEL_APP_ID ${APP_ID})
set(PROJECT_VERSION ${VERSION})
include(${SOURCE}/cmake/packaging/Metainfo.cmake)
curvanel_metainfo(${OUT} "https://example.org/curvanel/figure.png")
execute_process(COMMAND appstreamcli validate --no-net --pedantic ${OUT} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "appstreamcli found problems in ${OUT}")
endif()
