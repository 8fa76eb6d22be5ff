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
find_package(OpenSSL REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

# What the engine links privately on this platform, and its sources that only build here (cmake/web/Web.cmake
# has the web lists).
set(BRELLO_PLATFORM_LIBS SDL2::SDL2 PkgConfig::SDL2_MIXER PkgConfig::EPOXY PkgConfig::FREETYPE PkgConfig::LIBZIP
                         CURL::libcurl OpenSSL::Crypto)
set(BRELLO_WEB_ONLY_SOURCES "/platform/web/")
set(BRELLO_EXCLUDE_sdk "/sdk/web/")
