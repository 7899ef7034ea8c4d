# The well-kept header-only libraries the framework and its examples build on,
# from the build machine's Debian packages: GLM for the maths, tinyobjloader
# for OBJ models, stb_image for TGA and the other picture kinds a course ships.
# Their headers are the same for every target, so every tree (native, the
# Debian architectures, mingw-w64, emscripten) takes them from the build
# machine's packages, copied into the tree: a cross compiler must not see the
# build machine's whole include folder. Each becomes an INTERFACE target:
#   curvanel_glm       <glm/glm.hpp> ...
#   curvanel_tinyobj   <tiny_obj_loader.h>
#   curvanel_stb       <stb/stb_image.h>
# The implementations (TINYOBJLOADER_IMPLEMENTATION, STB_IMAGE_IMPLEMENTATION)
# are compiled into the framework's own library, once, so that nothing built on
# it needs these packages at run time.
set(CURVANEL_HEADER_ROOT "/usr/include" CACHE PATH "Where the header-only libraries' packages put their headers")
set(curvanel_staged_headers ${CMAKE_BINARY_DIR}/header-libraries/include)

function(curvanel_header_library target package)
    set(paths ${ARGN})
    foreach(path IN LISTS paths)
        if(NOT EXISTS ${CURVANEL_HEADER_ROOT}/${path})
            message(FATAL_ERROR "${path} is missing: install Debian's ${package} (scripts/deps.sh does)")
        endif()
        get_filename_component(folder ${path} DIRECTORY)
        file(COPY ${CURVANEL_HEADER_ROOT}/${path} DESTINATION ${curvanel_staged_headers}/${folder})
    endforeach()
    add_library(${target} INTERFACE)
    target_include_directories(${target} SYSTEM INTERFACE $<BUILD_INTERFACE:${curvanel_staged_headers}>)
endfunction()

curvanel_header_library(curvanel_glm libglm-dev glm)
curvanel_header_library(curvanel_tinyobj libtinyobjloader-dev tiny_obj_loader.h)
curvanel_header_library(curvanel_stb libstb-dev stb/stb_image.h)
