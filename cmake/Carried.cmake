# What the program carries so that it runs on a desktop we never saw: a static SDL2 and a
# static FreeType, each built from Debian's source package with only the menu's parts
# (tools/sdl/build-sdl.sh, tools/freetype/build-freetype.sh), and the two faces of the menu's
# texts (platform/gdi/CarriedFaces.c). libpng and zlib (the static archives of their Debian
# -dev packages) write the snapshot tool's pictures; the menu program never reaches them. The menu program itself also links the C++
# runtime statically (app/CMakeLists.txt); what is left for the machine is the C library and,
# loaded by SDL at run time, the X11 client libraries.

# A section for each function and datum, and the link drops those nothing reaches: the
# libraries built here (SDL, FreeType) are compiled the same way, so that what the program
# carries of them is what the menu calls. (The sanitizer builds keep everything.)
if(NOT WELCOME_SANITIZE)
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-Wl,--gc-sections)
endif()

# SDL2: built once per build folder, at configure time, with this build's C compiler.
set(WELCOME_SDL_DIR ${CMAKE_BINARY_DIR}/sdl)
message(STATUS "Static SDL2 from Debian's source package in ${WELCOME_SDL_DIR}")
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/tools/sdl/build-sdl.sh ${WELCOME_SDL_DIR} ${CMAKE_C_COMPILER} 2
                RESULT_VARIABLE _sdl_rc)
if(NOT _sdl_rc EQUAL 0)
  message(FATAL_ERROR "The static SDL2 could not be built (tools/sdl/build-sdl.sh, logs in ${WELCOME_SDL_DIR})")
endif()
# A change to the script or its patches configures again, which builds the library again.
file(GLOB _sdl_patches ${CMAKE_SOURCE_DIR}/tools/sdl/*.patch)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/sdl/build-sdl.sh ${_sdl_patches})
add_library(welcome_sdl2 STATIC IMPORTED GLOBAL)
set_target_properties(welcome_sdl2 PROPERTIES
  IMPORTED_LOCATION ${WELCOME_SDL_DIR}/install/lib/libSDL2.a
  INTERFACE_INCLUDE_DIRECTORIES "${WELCOME_SDL_DIR}/install/include;${WELCOME_SDL_DIR}/install/include/SDL2"
  INTERFACE_COMPILE_DEFINITIONS _REENTRANT
  INTERFACE_LINK_LIBRARIES "Threads::Threads;${CMAKE_DL_LIBS};m")

# FreeType: built once per build folder, at configure time, like SDL.
set(WELCOME_FT_DIR ${CMAKE_BINARY_DIR}/freetype)
message(STATUS "Static FreeType from Debian's source package in ${WELCOME_FT_DIR}")
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/tools/freetype/build-freetype.sh ${WELCOME_FT_DIR} ${CMAKE_C_COMPILER} 2
                RESULT_VARIABLE _ft_rc)
if(NOT _ft_rc EQUAL 0)
  message(FATAL_ERROR "The static FreeType could not be built (tools/freetype/build-freetype.sh, logs in ${WELCOME_FT_DIR})")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/freetype/build-freetype.sh
             ${CMAKE_SOURCE_DIR}/tools/freetype/ftmodule.h)
add_library(welcome_freetype STATIC IMPORTED GLOBAL)
set_target_properties(welcome_freetype PROPERTIES
  IMPORTED_LOCATION ${WELCOME_FT_DIR}/install/lib/libfreetype.a
  INTERFACE_INCLUDE_DIRECTORIES ${WELCOME_FT_DIR}/install/include/freetype2)

# libpng with zlib, as static archives of the Debian -dev packages (the snapshot tool's PNG).
function(welcome_static_archive var name)
  find_library(${var} NAMES lib${name}.a)
  if(NOT ${var})
    message(FATAL_ERROR "lib${name}.a not found (tools/install-deps.sh installs its -dev package)")
  endif()
  mark_as_advanced(${var})
endfunction()
welcome_static_archive(WELCOME_PNG_A png16)
welcome_static_archive(WELCOME_Z_A z)
find_path(WELCOME_PNG_INCLUDE png.h)
add_library(welcome_png INTERFACE)
target_include_directories(welcome_png INTERFACE ${WELCOME_PNG_INCLUDE})
target_link_libraries(welcome_png INTERFACE ${WELCOME_PNG_A} ${WELCOME_Z_A} m)

# The faces: Liberation Sans 2 regular and bold from fonts-liberation2 (SIL Open Font License,
# which lets a program carry them), and its licence, which the staged medium carries beside the
# program.
find_file(WELCOME_LIBERATION2_SANS_REGULAR LiberationSans-Regular.ttf PATHS /usr/share/fonts/truetype/liberation2 NO_DEFAULT_PATH)
find_file(WELCOME_LIBERATION2_SANS_BOLD LiberationSans-Bold.ttf PATHS /usr/share/fonts/truetype/liberation2 NO_DEFAULT_PATH)
if(NOT WELCOME_LIBERATION2_SANS_REGULAR OR NOT WELCOME_LIBERATION2_SANS_BOLD)
  message(FATAL_ERROR "Liberation Sans 2 not found (tools/install-deps.sh installs fonts-liberation2)")
endif()
unset(WELCOME_FACE_SANS_REGULAR CACHE)  # where an older build folder found the faces
unset(WELCOME_FACE_SANS_BOLD CACHE)
# The program carries them whole, with their tables laid out in the order FreeType reads them
# (tools/freetype/FaceLayout.cpp: every table keeps its bytes), so that opening a face and
# drawing the menu's texts touch one stretch at the start of each file rather than pages
# across all of it: that is what a disc reads before the menu shows.
add_executable(face-layout ${CMAKE_SOURCE_DIR}/tools/freetype/FaceLayout.cpp)
set(_faces ${CMAKE_BINARY_DIR}/faces)
set(_laid_out)
foreach(_face ${WELCOME_LIBERATION2_SANS_REGULAR} ${WELCOME_LIBERATION2_SANS_BOLD})
  get_filename_component(_name ${_face} NAME)
  add_custom_command(OUTPUT ${_faces}/${_name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_faces}
    COMMAND face-layout ${_face} ${_faces}/${_name}
    DEPENDS face-layout ${_face}
    COMMENT "Laying out ${_name} in the order its tables are read"
    VERBATIM)
  list(APPEND _laid_out ${_faces}/${_name})
endforeach()
add_custom_target(welcome_faces DEPENDS ${_laid_out})
set(WELCOME_FACE_SANS_REGULAR ${_faces}/LiberationSans-Regular.ttf)
set(WELCOME_FACE_SANS_BOLD ${_faces}/LiberationSans-Bold.ttf)
set(WELCOME_FACE_LICENSE /usr/share/doc/fonts-liberation2/copyright)
