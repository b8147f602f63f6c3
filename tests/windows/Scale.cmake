# The Windows program at 96 and at 192 dpi, and its layout at 120, 144 and 192 against the
# Linux program's.
add_test(NAME windows_scale
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scale.sh ${CMAKE_BINARY_DIR}
                 ${WELCOME_WINDOWS_TOOLS}/probe/winprobe.exe)
set_tests_properties(windows_scale PROPERTIES
  FIXTURES_REQUIRED wine_prefix RUN_SERIAL TRUE TIMEOUT 420 LABELS "windows;wine")
