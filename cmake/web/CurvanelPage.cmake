# curvanel_add_page(TARGET [TITLE title] [TEXT text] [ASSETS file...]): makes
# the program TARGET, built with emscripten, one self-contained page,
# TARGET.html (or its OUTPUT_NAME with .html): the script and the WebAssembly
# module inside it, so that it opens from file:// as well as from any static
# file server. The page shows TITLE (the target's name without one) as its
# heading, TEXT as a paragraph under it, the canvas and, under that, every
# line the program prints. ASSETS are files the program reads, such as a
# picture or a font: each is packed into the page and read by the program
# under its own name, beside the program as argv[0] names it ("./NAME"). The
# program's arguments come from the page's address: page.html?arg=45&arg=x
# runs it as `program 45 x`.
#
# ASYNCIFY lets the program keep its blocking loops: each SDL_Delay unwinds to
# the browser, which then gets to show the frame and run its event loop, and
# resumes the program when the delay is over. Without it the page never yields
# and nothing is drawn. EXIT_RUNTIME ends the program for good when main
# returns or exit() is called, and tells the page its status. MINIFY_HTML is
# off because Debian's emscripten 3.1.6 calls its HTML minifier with a
# malformed command line.
function(curvanel_add_page target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TITLE;TEXT" "ASSETS")
    if(NOT EMSCRIPTEN)
        message(FATAL_ERROR "curvanel_add_page(${target}): pages are made by a build with emscripten (emcmake cmake)")
    endif()
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "curvanel_add_page(${target}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT DEFINED arg_TITLE)
        set(arg_TITLE ${target})
    endif()
    # Plain text on the page: &, < and > as the entities that show them.
    set(CURVANEL_PAGE_TITLE "${arg_TITLE}")
    set(CURVANEL_PAGE_TEXT "${arg_TEXT}")
    foreach(variable CURVANEL_PAGE_TITLE CURVANEL_PAGE_TEXT)
        string(REPLACE "&" "&amp;" text "${${variable}}")
        string(REPLACE "<" "&lt;" text "${text}")
        string(REPLACE ">" "&gt;" text "${text}")
        set(${variable} "${text}")
    endforeach()
    if(NOT CURVANEL_PAGE_TEXT STREQUAL "")
        set(CURVANEL_PAGE_TEXT "<p>${CURVANEL_PAGE_TEXT}</p>")
    endif()
    set(template ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/page.html.in)
    set(shell ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.page.html)
    configure_file(${template} ${shell} @ONLY)

    set_target_properties(${target} PROPERTIES SUFFIX ".html")
    target_link_options(${target} PRIVATE -sASYNCIFY -sSINGLE_FILE -sEXIT_RUNTIME -sENVIRONMENT=web -sMINIFY_HTML=0
                                          -sALLOW_MEMORY_GROWTH "--shell-file=${shell}")
    set(depends ${shell})
    foreach(asset IN LISTS arg_ASSETS)
        get_filename_component(path "${asset}" ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        if(NOT EXISTS "${path}")
            message(FATAL_ERROR "curvanel_add_page(${target}): the asset ${asset} is not there (${path})")
        endif()
        get_filename_component(name "${path}" NAME)
        target_link_options(${target} PRIVATE "SHELL:--embed-file \"${path}@/${name}\"")
        list(APPEND depends ${path})
    endforeach()
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${depends})
endfunction()
