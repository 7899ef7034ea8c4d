# curvanel_metainfo(OUTPUT SCREENSHOT_URL) writes the AppStream metainfo to
# OUTPUT, naming docs/figure.png at SCREENSHOT_URL as its screenshot unless
# that is empty. CURVANEL_APP_ID and PROJECT_VERSION name the application.
# cmake/Install.cmake writes the installed one; a test validates one with a
# screenshot, as a published build would write.
function(curvanel_metainfo output url)
    set(CURVANEL_SCREENSHOTS "")
    if(url)
        set(CURVANEL_SCREENSHOTS "<screenshots>
    <screenshot type=\"default\">
      <caption>The finished figure</caption>
      <image type=\"source\" width=\"640\" height=\"480\">${url}</image>
    </screenshot>
  </screenshots>
  ")
    endif()
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/curvanel.metainfo.xml.in ${output} @ONLY)
endfunction()
