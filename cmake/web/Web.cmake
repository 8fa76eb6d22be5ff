# The web build (emcmake cmake ...): WebAssembly + WebGL2 through emscripten. Included by Dependencies.cmake in
# place of the desktop libraries. The C libraries come from scripts/web-deps (BRELLO_WEB_DEPS, default
# build/web-deps/prefix); header-only libraries are Debian's, seen through the links that script makes.
set(BRELLO_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Prefix of the wasm libraries")
if(NOT EXISTS "${BRELLO_WEB_DEPS}/lib/libzip.a")
    message(FATAL_ERROR "No wasm libraries in ${BRELLO_WEB_DEPS}: run scripts/web-deps first.")
endif()

# Exceptions on (the loaders and the routines catch), no threads: the page must run from any static host, and
# a threaded wasm needs the server to isolate the page (cross-origin headers). What threads do on the desktop
# runs on the main thread here (web requests are the browser's fetch; a scene preload runs inline).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The web-only <coroutine> and GL header (see the files there).
include_directories(BEFORE SYSTEM "${CMAKE_CURRENT_LIST_DIR}/include")

add_library(web_header_only INTERFACE)
target_include_directories(web_header_only SYSTEM INTERFACE "${BRELLO_WEB_DEPS}/include/header-only")
add_library(nlohmann_json::nlohmann_json ALIAS web_header_only)
add_library(glm::glm ALIAS web_header_only)
add_library(Threads::Threads INTERFACE IMPORTED)

add_library(web_zlib STATIC IMPORTED)
set_target_properties(web_zlib PROPERTIES IMPORTED_LOCATION "${BRELLO_WEB_DEPS}/lib/libz.a"
                                          INTERFACE_INCLUDE_DIRECTORIES "${BRELLO_WEB_DEPS}/include")
add_library(web_libzip STATIC IMPORTED)
set_target_properties(web_libzip PROPERTIES IMPORTED_LOCATION "${BRELLO_WEB_DEPS}/lib/libzip.a"
                                            INTERFACE_INCLUDE_DIRECTORIES "${BRELLO_WEB_DEPS}/include"
                                            INTERFACE_LINK_LIBRARIES web_zlib)
add_library(web_freetype STATIC IMPORTED)
set_target_properties(web_freetype PROPERTIES IMPORTED_LOCATION "${BRELLO_WEB_DEPS}/lib/libfreetype.a"
                                              INTERFACE_INCLUDE_DIRECTORIES "${BRELLO_WEB_DEPS}/include/freetype2"
                                              INTERFACE_LINK_LIBRARIES web_zlib)

# What the engine links privately on this platform (the desktop list is in Dependencies.cmake).
set(BRELLO_PLATFORM_LIBS web_freetype web_libzip openal) # openal: emscripten's, over Web Audio
# Engine sources that need a desktop library; their web counterparts live in engine/platform/web.
string(CONCAT BRELLO_DESKTOP_ONLY_SOURCES
    "/platform/sdl/|/audio/SdlAudioBackend\\.cpp$|/net/CurlWebClient\\.cpp$|/diagnostics/CrashBacktrace\\.cpp$|"
    "/input/Rumble\\.cpp$")
# The sdk's web factory (sdk/web/WebSdkFactory.cpp) replaces the desktop one.
set(BRELLO_EXCLUDE_sdk "/sdk/core/SdkFactory\\.cpp$|/sdk/net/DesktopReachability\\.cpp$")
# The game's assets are packed into the page's data file at /assets.
set(BRELLO_ASSETS_DIR "/assets")
include(${CMAKE_CURRENT_LIST_DIR}/WebApp.cmake)
