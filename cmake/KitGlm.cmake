# GLM in a kit (the Windows one, the web one): its headers, staged from
# Debian's libglm-dev (cmake/HeaderLibraries.cmake), its CMake package, which
# finds them four folders up from itself, and its licence, so that
# find_package(glm CONFIG) finds it in the kit's folder alone.
set(CURVANEL_GLM_PACKAGE "/usr/share/cmake/glm" CACHE PATH "The folder of GLM's CMake package (Debian's libglm-dev)")
set(CURVANEL_GLM_COPYRIGHT "/usr/share/doc/libglm-dev/copyright" CACHE FILEPATH "GLM's licence, as Debian gives it")
install(DIRECTORY ${curvanel_staged_headers}/glm DESTINATION include COMPONENT dev)
install(FILES ${CURVANEL_GLM_PACKAGE}/glmConfig.cmake ${CURVANEL_GLM_PACKAGE}/glmConfigVersion.cmake
        DESTINATION share/cmake/glm COMPONENT dev)
install(FILES ${CURVANEL_GLM_COPYRIGHT} DESTINATION share/licenses/glm COMPONENT dev)
