# The committed 3D models must hold what the game's code relies on (bone path, clips, spots, device events,
# map countries); the second test makes sure that check still catches broken models.
add_test(NAME content.models
         COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/models/check_models.py ${CMAKE_SOURCE_DIR}/assets)
add_test(NAME content.models_checker
         COMMAND python3 -m unittest discover -s ${CMAKE_SOURCE_DIR}/tools/models/tests)
set_tests_properties(content.models content.models_checker PROPERTIES LABELS content)
