# The environment of every test that draws: SDL's offscreen video driver (EGL on Mesa, no display needed) and its
# dummy sound driver (test machines have no sound card), with the driver-only LSan suppressions of
# tests/lsan.supp. Mesa unloads its driver when the GL context goes, before LSan looks, so the driver's leftovers
# would show as leaks in an "unknown module" that no suppression can name: keeping the driver loaded for the whole
# run (LD_PRELOAD of the same file) lets the suppressions recognise them.
find_file(MESA_SOFTWARE_DRIVER swrast_dri.so PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri /usr/lib/dri
          NO_DEFAULT_PATH)
set(BRELLO_RENDER_TEST_ENV SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
                           LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp)
if(MESA_SOFTWARE_DRIVER)
    list(APPEND BRELLO_RENDER_TEST_ENV LD_PRELOAD=${MESA_SOFTWARE_DRIVER})
endif()
