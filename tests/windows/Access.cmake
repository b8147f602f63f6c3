# What a screen reader on Windows is told about the menu, and the menu from the keyboard, under
# Wine (access.sh, with winaccess and gdicount from the Windows build).
add_test(NAME windows_access
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/access.sh ${CMAKE_BINARY_DIR} ${WELCOME_WINDOWS_TOOLS})
set_tests_properties(windows_access PROPERTIES
  FIXTURES_REQUIRED wine_prefix
  RUN_SERIAL TRUE
  TIMEOUT 600
  LABELS "windows;wine")
