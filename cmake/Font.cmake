# The glyphs of graphics/CFont, from a console font of Debian's console-setup
# (the console-setup-linux package; its fonts are in the public domain),
# converted into a table of the library whenever the font file changes. Any
# PSF1 font 8 pixels wide with a Unicode table converts the same way.
find_file(CURVANEL_FONT Lat15-Fixed13.psf.gz PATHS /usr/share/consolefonts NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
          DOC "The PSF1 console font that CFont's glyphs are taken from")
if(NOT CURVANEL_FONT)
    message(FATAL_ERROR "no /usr/share/consolefonts/Lat15-Fixed13.psf.gz: install console-setup-linux, "
                        "or set CURVANEL_FONT to a PSF1 font file")
endif()
set(curvanel_font_table ${CMAKE_CURRENT_BINARY_DIR}/CFontGlyphs.cpp)
add_custom_command(OUTPUT ${curvanel_font_table}
                   COMMAND ${CMAKE_COMMAND} -D FONT=${CURVANEL_FONT} -D OUT=${curvanel_font_table}
                           -D WORK=${CMAKE_CURRENT_BINARY_DIR}/font -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/FontTable.cmake
                   DEPENDS ${CURVANEL_FONT} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/FontTable.cmake
                   COMMENT "Converting ${CURVANEL_FONT} into CFont's glyph table")
target_sources(curvanel_core PRIVATE graphics/CFont.cpp ${curvanel_font_table})
