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

# welcome_carried_library(<target> <what> <folder> <script> <archive> <include dirs> [<inputs>...]):
# the static library <what>, built once per build folder at configure time by <script> (with
# this build's C compiler, 2 jobs) into <folder>, imported as <target> (<folder>/install/lib/
# <archive>). A change to the script or to the other inputs named configures again, which
# builds the library again.
function(welcome_carried_library target what folder script archive includes)
  message(STATUS "Static ${what} from Debian's source package in ${folder}")
  execute_process(COMMAND ${script} ${folder} ${CMAKE_C_COMPILER} 2 RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${script})
    message(FATAL_ERROR "The static ${what} could not be built (${shown}, logs in ${folder})")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script} ${ARGN})
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION ${folder}/install/lib/${archive}
    INTERFACE_INCLUDE_DIRECTORIES "${includes}")
endfunction()

set(WELCOME_SDL_DIR ${CMAKE_BINARY_DIR}/sdl)
file(GLOB _sdl_patches ${CMAKE_SOURCE_DIR}/tools/sdl/*.patch)
welcome_carried_library(welcome_sdl2 SDL2 ${WELCOME_SDL_DIR} ${CMAKE_SOURCE_DIR}/tools/sdl/build-sdl.sh libSDL2.a
                        "${WELCOME_SDL_DIR}/install/include;${WELCOME_SDL_DIR}/install/include/SDL2" ${_sdl_patches})
set_target_properties(welcome_sdl2 PROPERTIES
  INTERFACE_COMPILE_DEFINITIONS _REENTRANT
  INTERFACE_LINK_LIBRARIES "Threads::Threads;${CMAKE_DL_LIBS};m")

set(WELCOME_FT_DIR ${CMAKE_BINARY_DIR}/freetype)
welcome_carried_library(welcome_freetype FreeType ${WELCOME_FT_DIR} ${CMAKE_SOURCE_DIR}/tools/freetype/build-freetype.sh
                        libfreetype.a ${WELCOME_FT_DIR}/install/include/freetype2
                        ${CMAKE_SOURCE_DIR}/tools/freetype/ftmodule.h)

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
