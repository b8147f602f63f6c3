# The Windows program's safety under Wine: DLLs planted beside it (windows_dll_planting) and a
# long session that must leave its pixels and its GDI objects as they were (windows_soak).
add_test(NAME windows_dll_planting
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/dll_planting.sh ${CMAKE_BINARY_DIR} ${WELCOME_WINDOWS_TOOLS})
add_test(NAME windows_soak
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/soak.sh ${CMAKE_BINARY_DIR} ${WELCOME_WINDOWS_TOOLS})
set_tests_properties(windows_dll_planting windows_soak PROPERTIES
  FIXTURES_REQUIRED wine_prefix
  RUN_SERIAL TRUE
  TIMEOUT 400
  LABELS "windows;wine")
