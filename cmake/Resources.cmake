# welcome_add_resources(<target> <script.rc>)
#
# Compiles a resource script with welcome-rc at build time into a C++ source that registers
# the resources with the loader at static initialisation, and adds that source to <target>.
# The step re-runs when the script, a header it includes or an image file it names changes
# (welcome-rc writes a dependency file; the files found by a scan at configure time are
# listed as well). Add the resources to the executable itself: an object file of a static
# library that nothing refers to would be left out by the linker.
function(welcome_add_resources target script)
  get_filename_component(script_abs "${script}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(script_dir "${script_abs}" DIRECTORY)
  get_filename_component(script_name "${script_abs}" NAME_WE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_${script_name}_rc.cpp")
  set(depfile "${out}.d")

  set(deps "${script_abs}")
  _welcome_rc_scan("${script_abs}" deps 0)
  list(REMOVE_DUPLICATES deps)

  add_custom_command(
    OUTPUT "${out}"
    COMMAND welcome-rc "${script_abs}" -o "${out}" -d "${depfile}" -I "${CMAKE_SOURCE_DIR}/platform"
    DEPENDS welcome-rc ${deps}
    DEPFILE "${depfile}"
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  set_source_files_properties("${out}" PROPERTIES GENERATED TRUE
    INCLUDE_DIRECTORIES "${CMAKE_SOURCE_DIR}/platform")
  target_sources(${target} PRIVATE "${out}")
endfunction()

# The files a script names: quoted #include headers (followed, to a small depth) and the
# image files of BITMAP, ICON and CURSOR statements, resolved against the including file.
function(_welcome_rc_scan file out_var depth)
  set(found ${${out_var}})
  if(NOT EXISTS "${file}" OR depth GREATER 8)
    set(${out_var} ${found} PARENT_SCOPE)
    return()
  endif()
  get_filename_component(dir "${file}" DIRECTORY)
  file(STRINGS "${file}" lines)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(inc "${dir}/${CMAKE_MATCH_1}")
      if(EXISTS "${inc}" AND NOT inc IN_LIST found)
        list(APPEND found "${inc}")
        math(EXPR next "${depth} + 1")
        _welcome_rc_scan("${inc}" found ${next})
      endif()
    elseif(line MATCHES "\"([^\"]+\\.([bB][mM][pP]|[iI][cC][oO]|[cC][uU][rR]))\"")
      set(asset "${dir}/${CMAKE_MATCH_1}")
      if(IS_ABSOLUTE "${CMAKE_MATCH_1}")
        set(asset "${CMAKE_MATCH_1}")
      endif()
      list(APPEND found "${asset}")
    endif()
  endforeach()
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()
