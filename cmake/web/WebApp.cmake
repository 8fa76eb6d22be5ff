# Link options of the web page (brello.html, .js, .wasm, .data): WebGL2 only, memory that grows, the browser's
# fetch, the data folder in IndexedDB, and the assets packed into brello.data, which the page downloads (with
# its loading bar) before main runs. See docs/web.md.
function(brello_web_app target)
    set_target_properties(${target} PROPERTIES SUFFIX ".html")
    target_link_options(${target} PRIVATE
        -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sFETCH=1 -sEXIT_RUNTIME=0
        -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web
        # The page stays as written: emscripten 3.1.6 minifies it with a tool Debian does not ship.
        -sMINIFY_HTML=0
        # emscripten 3.1.6 links its socket syscalls (pulled in by libc) without the byte-order helpers they use.
        "-sEXPORTED_FUNCTIONS=[_main,_htons,_ntohs]"
        "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/cmake/web/shell.html"
        "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/cmake/web/shell.html")
endfunction()
