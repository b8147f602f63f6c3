# The Linux menu from the medium, whose stand-ins are Windows programs: run through Wine where
# the desktop's opener has it, the failure box where it has not.
add_test(NAME windows_medium_standins
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/medium_standins.sh ${CMAKE_BINARY_DIR})
set_tests_properties(windows_medium_standins PROPERTIES
  FIXTURES_REQUIRED wine_prefix RUN_SERIAL TRUE TIMEOUT 180 LABELS "windows;wine")
