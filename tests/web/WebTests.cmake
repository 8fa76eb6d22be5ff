# The web tests (label web; `./test -LE web` skips them, CI runs them): one build step that the others need, the
# wasm unit tests under node and the browser test of the Home scene. See tests/web/run-web-tests.
set(web_driver ${CMAKE_SOURCE_DIR}/tests/web/run-web-tests)
add_test(NAME web.build COMMAND ${web_driver} build ${CMAKE_BINARY_DIR})
add_test(NAME web.engine_unit_tests COMMAND ${web_driver} unit ${CMAKE_BINARY_DIR})
# The native reference render runs in the render tests' environment (offscreen driver, LSan suppressions).
add_test(NAME web.browser_home
         COMMAND ${web_driver} browser ${CMAKE_BINARY_DIR}
                 ${CMAKE_COMMAND} -E env ${BRELLO_RENDER_TEST_ENV} $<TARGET_FILE:brello>)
# Each runs alone (RUN_SERIAL): the build uses every core and Chromium's software GL is heavy, and the suite
# has tests that wait for real time, which such load would starve.
set_tests_properties(web.build PROPERTIES LABELS web FIXTURES_SETUP web_build TIMEOUT 3600 RUN_SERIAL TRUE)
set_tests_properties(web.engine_unit_tests web.browser_home PROPERTIES LABELS web FIXTURES_REQUIRED web_build
                                                                       TIMEOUT 1200 RUN_SERIAL TRUE)
