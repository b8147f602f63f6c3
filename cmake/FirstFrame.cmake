# The order of the program's code on the medium. From a cold cache the kernel maps a program's
# file in 64 KiB windows (fault-around) around each page the start touches, so what the disc
# reads before the menu shows is every window that holds some of the code run up to the first
# frame. tools/link/first-frame.txt names that code, one function a line (recorded by
# tools/link/record-first-frame.sh); the program is linked by LLVM's linker (ld.lld, Debian's
# lld), whose --symbol-ordering-file lays the sections of those functions out first in .text,
# so the code never run before the first frame (the screen readers' bridge, the message box,
# the error paths) follows them. GNU ld 2.40 has no such list. A name the list no longer
# matches orders nothing (the function then lies among the rest; no warning), and without the
# list or without ld.lld the program is linked as before, by the default linker, in input
# order. The build looks for the list again each time (configuring again when it came or
# went), and relinks when it changed.
file(GLOB WELCOME_FIRST_FRAME_ORDER CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/link/first-frame.txt)
find_program(WELCOME_LLD ld.lld DOC "LLVM's linker, for the program's first-frame order (Debian's lld)")
mark_as_advanced(WELCOME_LLD)

function(welcome_first_frame_order target)
  if(NOT WELCOME_FIRST_FRAME_ORDER)
    message(STATUS "No first-frame order for ${target} (tools/link/first-frame.txt): its code is linked in input order")
    return()
  endif()
  if(NOT WELCOME_LLD)
    message(STATUS "No ld.lld (tools/install-deps.sh installs lld): ${target}'s code is linked in input order")
    return()
  endif()
  target_link_options(${target} PRIVATE -fuse-ld=lld "LINKER:--symbol-ordering-file=${WELCOME_FIRST_FRAME_ORDER}"
                      "LINKER:--no-warn-symbol-ordering")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${WELCOME_FIRST_FRAME_ORDER})
endfunction()
