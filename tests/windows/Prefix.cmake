# The Wine prefix of the build folder (<build>/wine-prefix), made once: the fixture wine_prefix
# of every test that runs a Windows program. Those tests set FIXTURES_REQUIRED wine_prefix and
# RUN_SERIAL TRUE (one Wine server, one display each, two cores).
add_test(NAME windows_prefix
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/prefix.sh ${CMAKE_BINARY_DIR})
set_tests_properties(windows_prefix PROPERTIES
  FIXTURES_SETUP wine_prefix
  RUN_SERIAL TRUE
  TIMEOUT 400
  LABELS "windows;wine")
