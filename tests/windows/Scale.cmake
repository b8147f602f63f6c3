# The Windows program at 96 and at 192 dpi.
add_test(NAME windows_scale
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scale.sh ${CMAKE_BINARY_DIR}
                 ${WELCOME_WINDOWS_TOOLS}/probe/winprobe.exe)
set_tests_properties(windows_scale PROPERTIES
  FIXTURES_REQUIRED wine_prefix RUN_SERIAL TRUE TIMEOUT 240 LABELS "windows;wine")
