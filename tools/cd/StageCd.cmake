# Stages the CD folder: the menu programs (when they are built), the demo stand-ins under the
# file names the menu starts, the sample movies folder and the autostart files.
# Run with -DSOURCE=<tools/cd> -DCD=<build/cd> [-DWELCOME=<path of the welcome program>]
#          [-DSTRIP=<strip>] [-DCONVERT=<ImageMagick convert>] [-DLICENSES=<name=file|...>]
#          [-DWELCOME_EXE=<welcome.exe> -DSTANDIN_EXE=<standin.exe> -DWINDOWS_STRIP=<strip>].
# The programs go on the medium stripped; the licences of what they carry (faces, the
# libraries linked into them) go to Licenses/. The installers of a Windows software disc are
# Windows programs, so with the Windows build the stand-ins are its small Windows program;
# without it they are the shell script (a Linux tool that needs native stand-ins puts
# standin.sh in their place on its own copy: tools/cd/native-standins.sh).
cmake_minimum_required(VERSION 3.20)

set(exec_perms OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(file_perms OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

function(stage_file from to)
  cmake_parse_arguments(ARG "EXECUTABLE" "" "" ${ARGN})
  get_filename_component(dir "${to}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${from}" "${to}" ONLY_IF_DIFFERENT)
  if(ARG_EXECUTABLE)
    file(CHMOD "${to}" PERMISSIONS ${exec_perms})
  else()
    file(CHMOD "${to}" PERMISSIONS ${file_perms})
  endif()
endfunction()

# stage_stripped(<strip> <from> <to>): the program without its symbols, staged executable.
function(stage_stripped strip from to)
  if(strip)
    execute_process(COMMAND "${strip}" --strip-all -o "${to}.part" "${from}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "could not strip ${from}")
    endif()
    stage_file("${to}.part" "${to}" EXECUTABLE)
    file(REMOVE "${to}.part")
  else()
    stage_file("${from}" "${to}" EXECUTABLE)
  endif()
endfunction()

set(standin_program "${SOURCE}/standin.sh")
set(standin_strip "")
if(STANDIN_EXE AND EXISTS "${STANDIN_EXE}")
  set(standin_program "${STANDIN_EXE}")
  set(standin_strip "${WINDOWS_STRIP}")
endif()
foreach(standin "Quillmoor/setup.exe" "DirectXMedia/DirectX Media 6.1.exe" "QuickTime/QuickTimeInstaller.exe"
                "Tutorial/setup.exe")
  get_filename_component(dir "${CD}/${standin}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  stage_stripped("${standin_strip}" "${standin_program}" "${CD}/${standin}")
endforeach()

# The autostart files of the desktop convention (.autorun, autorun, autorun.sh) and the one
# other systems read.
foreach(name .autorun autorun autorun.sh)
  stage_file("${SOURCE}/medium/autorun.sh" "${CD}/${name}" EXECUTABLE)
endforeach()
stage_file("${SOURCE}/medium/autorun.inf" "${CD}/autorun.inf")

# The movies folder: a short animated sample when ImageMagick is there, and a note.
file(MAKE_DIRECTORY "${CD}/Movies")
stage_file("${SOURCE}/medium/Movies-README.txt" "${CD}/Movies/README.txt")
if(CONVERT AND NOT EXISTS "${CD}/Movies/sample.gif")
  set(frames)
  foreach(step RANGE 0 7)
    math(EXPR cx "12 + ${step} * 10")
    math(EXPR edge "${cx} + 9")
    list(APPEND frames "(" -size 96x48 "xc:#F4F4F4" -fill "#3A6EA5" -draw "circle ${cx},24 ${edge},24" ")")
  endforeach()
  execute_process(COMMAND "${CONVERT}" -delay 12 -loop 0 ${frames} "gif:${CD}/Movies/sample.gif.part"
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0 AND EXISTS "${CD}/Movies/sample.gif.part")
    file(RENAME "${CD}/Movies/sample.gif.part" "${CD}/Movies/sample.gif")
  else()
    file(REMOVE "${CD}/Movies/sample.gif.part")
  endif()
endif()

string(REPLACE "|" ";" LICENSES "${LICENSES}")
foreach(entry IN LISTS LICENSES)
  string(REPLACE "=" ";" pair "${entry}")
  list(GET pair 0 name)
  list(GET pair 1 from)
  if(EXISTS "${from}")
    stage_file("${from}" "${CD}/Licenses/${name}")
  endif()
endforeach()

if(WELCOME AND EXISTS "${WELCOME}")
  stage_stripped("${STRIP}" "${WELCOME}" "${CD}/welcome")
endif()
if(WELCOME_EXE AND EXISTS "${WELCOME_EXE}")
  stage_stripped("${WINDOWS_STRIP}" "${WELCOME_EXE}" "${CD}/welcome.exe")
endif()
