# Link options of the web page (brello.html, .js, .wasm, .data): WebGL2 only, memory that grows, the browser's
# fetch, the data folder in IndexedDB, and the assets split in two by scripts/web-split-assets: the first
# download (everything but the models, plus the models a new player's Home scene shows) packed into brello.data,
# which the page downloads (with its loading bar) before main runs; the other models next to the page under
# assets/, fetched when first needed and in the background (engine/platform/web/LazyAssets.js). See docs/web.md.
set(BRELLO_WEB_LAZY_ASSETS "*.glb" CACHE STRING "Assets fetched when first needed (globs under assets/)")
# A new player is on the first level, whose Home shows the Ocean theme (GameManager::CurrentTheme); the other
# themes' Home models come with the background fetch, long before a second level is reached.
set(BRELLO_WEB_FIRST_ASSETS "Home/Ocean.glb;Home/LevelPath.glb;Characters/Bean.glb" CACHE STRING
    "Of those, the ones in the first download (what the Home scene of a new player reads)")
# The order of the background fetch: a match first (what Play needs), the world map last.
set(BRELLO_WEB_ASSET_ORDER "QuestionBase1;Devices/;Environments/;Characters/;Hats/;Home/;Chest/;Map/")

function(brello_web_app target)
    set_target_properties(${target} PROPERTIES SUFFIX ".html")
    set(split "${CMAKE_BINARY_DIR}/web-assets")
    set(split_args "")
    foreach(pattern IN LISTS BRELLO_WEB_LAZY_ASSETS)
        list(APPEND split_args --lazy "${pattern}")
    endforeach()
    foreach(pattern IN LISTS BRELLO_WEB_FIRST_ASSETS)
        list(APPEND split_args --first "${pattern}")
    endforeach()
    foreach(prefix IN LISTS BRELLO_WEB_ASSET_ORDER)
        list(APPEND split_args --order "${prefix}")
    endforeach()
    file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
    find_program(BRELLO_PYTHON3 python3 REQUIRED)
    add_custom_command(
        OUTPUT "${split}/stamp"
        COMMAND "${BRELLO_PYTHON3}" "${CMAKE_SOURCE_DIR}/scripts/web-split-assets" "${CMAKE_SOURCE_DIR}/assets"
                "${split}" "$<TARGET_FILE_DIR:${target}>" ${split_args}
        COMMAND "${CMAKE_COMMAND}" -E touch "${split}/stamp"
        DEPENDS ${asset_files} "${CMAKE_SOURCE_DIR}/scripts/web-split-assets"
        COMMENT "Splitting the assets into the first download and the rest"
        VERBATIM)
    add_custom_target(${target}_web_assets DEPENDS "${split}/stamp")
    add_dependencies(${target} ${target}_web_assets)
    target_link_options(${target} PRIVATE
        -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sFETCH=1 -sEXIT_RUNTIME=0
        -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web
        # The page stays as written: emscripten 3.1.6 minifies it with a tool Debian does not ship.
        -sMINIFY_HTML=0
        # emscripten 3.1.6 links its socket syscalls (pulled in by libc) without the byte-order helpers they use.
        "-sEXPORTED_FUNCTIONS=[_main,_htons,_ntohs]"
        "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/cmake/web/shell.html"
        "SHELL:--pre-js ${split}/lazy-assets.js"
        "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/engine/platform/web/LazyAssets.js"
        "SHELL:--preload-file ${split}/first@/assets")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/cmake/web/shell.html"
                                                              "${CMAKE_SOURCE_DIR}/engine/platform/web/LazyAssets.js"
                                                              "${split}/stamp")
endfunction()
