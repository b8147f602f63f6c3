# The Windows program of the staged medium (<build>/cd, made by the target cd): its imports,
# and the whole menu under Wine (windows_e2e.sh, with winprobe from the Windows build).
if(WELCOME_MINGW_OBJDUMP)
  add_test(NAME windows_imports
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/imports.sh ${WELCOME_MINGW_OBJDUMP}
                   "KERNEL32.dll USER32.dll GDI32.dll SHELL32.dll" ${CMAKE_BINARY_DIR}/cd/welcome.exe)
  add_test(NAME windows_imports_standins
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/imports.sh ${WELCOME_MINGW_OBJDUMP}
                   "KERNEL32.dll USER32.dll"
                   ${CMAKE_BINARY_DIR}/cd/Quillmoor/setup.exe
                   "${CMAKE_BINARY_DIR}/cd/DirectXMedia/DirectX Media 6.1.exe"
                   ${CMAKE_BINARY_DIR}/cd/QuickTime/QuickTimeInstaller.exe
                   ${CMAKE_BINARY_DIR}/cd/Tutorial/setup.exe)
  set_tests_properties(windows_imports windows_imports_standins PROPERTIES LABELS "windows")
endif()

add_test(NAME windows_e2e
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows_e2e.sh ${CMAKE_BINARY_DIR}
                 ${WELCOME_WINDOWS_TOOLS}/probe/winprobe.exe)
set_tests_properties(windows_e2e PROPERTIES
  FIXTURES_REQUIRED wine_prefix
  RUN_SERIAL TRUE
  TIMEOUT 400
  LABELS "windows;wine")
