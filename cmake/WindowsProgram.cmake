# The Windows program beside the Linux one: when Debian's MinGW-w64 cross compiler is there,
# the Linux build configures and builds <build>/windows with cmake/mingw-w64-i686.cmake
# (welcome.exe and the medium's Windows stand-ins), giving it the host's welcome-rc. Left out
# of the sanitizer and fuzz builds, whose runtimes it does not use.
find_program(WELCOME_MINGW_CXX i686-w64-mingw32-g++-posix)
mark_as_advanced(WELCOME_MINGW_CXX)
if(NOT WELCOME_MINGW_CXX OR WELCOME_SANITIZE OR WELCOME_FUZZ OR NOT TARGET welcome-rc)
  message(STATUS "The Windows program left out (it needs g++-mingw-w64-i686; not in sanitizer or fuzz builds)")
  return()
endif()
# The host's welcome-load-config points welcome.exe's Load Configuration entry at its
# structure after the link (platform/windows/LoadConfigTool.cpp; GNU ld leaves it empty).
add_executable(welcome-load-config platform/windows/LoadConfigTool.cpp)
include(ExternalProject)
set(WELCOME_WINDOWS_DIR ${CMAKE_BINARY_DIR}/windows)
ExternalProject_Add(windows
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${WELCOME_WINDOWS_DIR}
  PREFIX ${CMAKE_BINARY_DIR}/windows-project
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64-i686.cmake
             -DWELCOME_RC=$<TARGET_FILE:welcome-rc> -DCMAKE_BUILD_TYPE=Release
             -DWELCOME_LOAD_CONFIG=$<TARGET_FILE:welcome-load-config>
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  DEPENDS welcome-rc welcome-load-config
  BUILD_BYPRODUCTS ${WELCOME_WINDOWS_DIR}/bin/welcome.exe ${WELCOME_WINDOWS_DIR}/bin/standin.exe)
set(WELCOME_EXE ${WELCOME_WINDOWS_DIR}/bin/welcome.exe)
set(WELCOME_STANDIN_EXE ${WELCOME_WINDOWS_DIR}/bin/standin.exe)
find_program(WELCOME_MINGW_STRIP i686-w64-mingw32-strip)
find_program(WELCOME_MINGW_OBJDUMP i686-w64-mingw32-objdump)
mark_as_advanced(WELCOME_MINGW_STRIP WELCOME_MINGW_OBJDUMP)
