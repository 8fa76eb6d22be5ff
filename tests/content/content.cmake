# Content checks: the committed assets must pass the content checker, and the checker must report every
# problem planted in the broken fixture.
add_test(NAME content.check COMMAND ${CMAKE_SOURCE_DIR}/tools/content/check ${CMAKE_SOURCE_DIR}/assets)
set_tests_properties(content.check PROPERTIES LABELS content)

add_test(NAME content.check_reports_broken_fixture
         COMMAND ${CMAKE_SOURCE_DIR}/tools/content/check ${CMAKE_SOURCE_DIR}/tests/content/fixtures/broken
                 --source ${CMAKE_SOURCE_DIR}/tests/content/fixtures/broken-src
                 --expect ${CMAKE_SOURCE_DIR}/tests/content/fixtures/broken/expected-problems.txt)
set_tests_properties(content.check_reports_broken_fixture PROPERTIES LABELS content)
