# Every outside library the project links, found once here. Only engine/ and sdk/ link them directly.
if(EMSCRIPTEN)
    include(${CMAKE_CURRENT_LIST_DIR}/web/Web.cmake)
    return()
endif()
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(glm REQUIRED)
find_package(CURL REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

# What the engine links privately on this platform, and its sources that only build here (cmake/web/Web.cmake
# has the web lists).
set(BRELLO_PLATFORM_LIBS SDL2::SDL2 PkgConfig::EPOXY PkgConfig::FREETYPE ${CMAKE_DL_LIBS})
# Libraries the engine opens with dlopen when first needed (engine/core/SharedLibrary.h): only their headers
# are used at build time; each one's soname becomes a definition, BRELLO_<NAME>_LIBRARY.
set(BRELLO_PLATFORM_LATE_LIBS CURL::libcurl PkgConfig::SDL2_MIXER PkgConfig::LIBZIP)

# The soname of the shared library behind `file` (a link such as libcurl.so), or `fallback`.
function(brello_soname out file fallback)
    set(name ${fallback})
    if(CMAKE_OBJDUMP AND EXISTS "${file}")
        execute_process(COMMAND ${CMAKE_OBJDUMP} -p "${file}" OUTPUT_VARIABLE dump ERROR_QUIET)
        if(dump MATCHES "SONAME +([^ \n]+)")
            set(name ${CMAKE_MATCH_1})
        endif()
    endif()
    set(${out} ${name} PARENT_SCOPE)
endfunction()
find_library(BRELLO_MIXER_FILE NAMES ${SDL2_MIXER_LIBRARIES} HINTS ${SDL2_MIXER_LIBRARY_DIRS})
find_library(BRELLO_ZIP_FILE NAMES ${LIBZIP_LIBRARIES} HINTS ${LIBZIP_LIBRARY_DIRS})
list(GET CURL_LIBRARIES 0 brello_curl_file)
brello_soname(brello_curl_soname "${brello_curl_file}" libcurl.so.4)
brello_soname(brello_mixer_soname "${BRELLO_MIXER_FILE}" libSDL2_mixer-2.0.so.0)
brello_soname(brello_zip_soname "${BRELLO_ZIP_FILE}" libzip.so.4)
set(BRELLO_PLATFORM_LATE_DEFINITIONS BRELLO_CURL_LIBRARY="${brello_curl_soname}"
                                     BRELLO_MIXER_LIBRARY="${brello_mixer_soname}"
                                     BRELLO_ZIP_LIBRARY="${brello_zip_soname}")
set(BRELLO_WEB_ONLY_SOURCES "/platform/web/")
set(BRELLO_EXCLUDE_sdk "/sdk/web/")
