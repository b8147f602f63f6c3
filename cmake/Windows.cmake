# The Windows program, welcome.exe: the system's code (app/, controls/, dib/) and our framework
# over the system's own USER32, GDI32, SHELL32 and KERNEL32. None of our Linux rooms (user/,
# gdi/, shell/, resources/, display/) is in it. Configured with cmake/mingw-w64-i686.cmake;
# the resource compiler welcome-rc is a program of the host's build (WELCOME_RC).
set(WELCOME_RC "" CACHE FILEPATH "The host's welcome-rc, which compiles app/menu.rc into a .res file")
if(NOT WELCOME_RC OR NOT EXISTS "${WELCOME_RC}")
  message(FATAL_ERROR "WELCOME_RC must name the host's welcome-rc (the Linux build makes it: make windows)")
endif()
set(WELCOME_LOAD_CONFIG "" CACHE FILEPATH "The host's welcome-load-config, which points welcome.exe's Load Configuration entry at its structure")
if(NOT WELCOME_LOAD_CONFIG OR NOT EXISTS "${WELCOME_LOAD_CONFIG}")
  message(FATAL_ERROR "WELCOME_LOAD_CONFIG must name the host's welcome-load-config (the Linux build makes it: make windows)")
endif()
enable_language(RC)

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# The C++ runtime, libgcc and winpthreads go into the program: it imports only the system's DLLs.
add_link_options(-static -static-libgcc -static-libstdc++
                 -Wl,--dynamicbase -Wl,--nxcompat -Wl,--large-address-aware)

# The platform: only the framework, over the system. platform/windows/ holds what differs.
add_library(platform STATIC)
target_include_directories(platform PUBLIC ${CMAKE_SOURCE_DIR}/platform)
target_link_libraries(platform PUBLIC shell32 gdi32 user32 advapi32 kernel32)
add_subdirectory(platform)

# welcome_add_resources(<target> <script.rc>): the script compiled by welcome-rc into a
# standard .res file, which windres turns into an object of the program (the same entries,
# byte for byte, as the Linux program registers with its loader).
function(welcome_add_resources target script)
  get_filename_component(script_abs "${script}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(script_name "${script_abs}" NAME_WE)
  set(res "${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name}.res")
  set(obj "${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name}_res.obj")
  add_custom_command(
    OUTPUT "${res}"
    COMMAND "${WELCOME_RC}" "${script_abs}" -o "${res}" -d "${res}.d" -I "${CMAKE_SOURCE_DIR}/platform"
    DEPENDS "${script_abs}" "${WELCOME_RC}"
    DEPFILE "${res}.d"
    COMMENT "Compiling resources ${script} for Windows"
    VERBATIM)
  add_custom_command(
    OUTPUT "${obj}"
    COMMAND ${CMAKE_RC_COMPILER} -J res -O coff -i "${res}" -o "${obj}"
    DEPENDS "${res}"
    COMMENT "Linking resources ${script_name}.res into an object"
    VERBATIM)
  # An object library does not pass external objects on to what links it: the object also
  # goes onto the link line of every program that links <target>.
  set_source_files_properties("${obj}" PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  target_sources(${target} PRIVATE "${obj}")
  target_link_libraries(${target} INTERFACE "${obj}")
endfunction()

foreach(dir dib controls app)
  add_subdirectory(${dir})
endforeach()

# GNU ld links the program's load configuration (__load_config_used, platform/windows/WinMain.cpp)
# but leaves the optional header's entry for it empty: welcome-load-config sets it after each
# link. A step of its own rather than POST_BUILD: a failed run is run again by the next build.
set(_load_config_stamp ${CMAKE_BINARY_DIR}/welcome-load-config.stamp)
add_custom_command(
  OUTPUT ${_load_config_stamp}
  COMMAND "${WELCOME_LOAD_CONFIG}" $<TARGET_FILE:welcome>
  COMMAND ${CMAKE_COMMAND} -E touch ${_load_config_stamp}
  DEPENDS welcome "${WELCOME_LOAD_CONFIG}"
  COMMENT "Pointing the Load Configuration entry of welcome.exe at its structure"
  VERBATIM)
add_custom_target(welcome_load_config ALL DEPENDS ${_load_config_stamp})

# The demo stand-ins of the installers on the medium: small Windows programs of our own.
add_executable(standin WIN32 ${CMAKE_SOURCE_DIR}/tools/cd/Standin.c)
set_target_properties(standin PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# The Windows programs of the tests under Wine (tests/windows/CMakeLists.txt runs them).
add_subdirectory(tests/windows/tools)
