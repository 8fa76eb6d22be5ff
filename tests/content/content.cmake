# Content checks: the committed assets must pass the content checker, and the checker must report every
# problem planted in the broken fixture.
add_test(NAME content.check COMMAND ${CMAKE_SOURCE_DIR}/tools/content/check ${CMAKE_SOURCE_DIR}/assets)
set_tests_properties(content.check PROPERTIES LABELS content)

add_test(NAME content.check_reports_broken_fixture
         COMMAND ${CMAKE_SOURCE_DIR}/tools/content/check ${CMAKE_SOURCE_DIR}/tests/content/fixtures/broken
                 --source ${CMAKE_SOURCE_DIR}/tests/content/fixtures/broken-src
                 --expect ${CMAKE_SOURCE_DIR}/tests/content/fixtures/broken/expected-problems.txt)
set_tests_properties(content.check_reports_broken_fixture PROPERTIES LABELS content)

# The content tools' own tests (generated files up to date with their sources, generator rules).
add_test(NAME content.generators COMMAND python3 -m unittest discover -s ${CMAKE_SOURCE_DIR}/tools/content/tests)
set_tests_properties(content.generators PROPERTIES LABELS content)
