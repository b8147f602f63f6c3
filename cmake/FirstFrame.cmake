# The order of the program's code on the medium. From a cold cache the kernel maps a program's
# file in 64 KiB windows (fault-around) around each page the start touches, so what the disc
# reads before the menu shows is every window that holds some of the code run up to the first
# frame. tools/link/first-frame.ld lists that code (recorded by tools/link/record-first-frame.sh)
# as a linker script fragment inserted before .text: GNU ld gathers the sections it names in
# an output section of their own, .text.first_frame, at the start of the code, and the code
# never run then (the screen readers' bridge, the message box, the error paths) follows in the
# link's own order. A name the list no longer matches places nothing (the link goes on; the
# function then lies among the rest), and without the list the link is the plain one.
# welcome_first_frame_order(<target>) also writes the target's link map beside it
# (<program>.map), which the recorder reads and tests/medium/medium_lean.sh checks the list with.
# The build looks for the list again each time (configuring again when it came or went), and
# relinks when it changed.
file(GLOB WELCOME_FIRST_FRAME_ORDER CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/link/first-frame.ld)

function(welcome_first_frame_order target)
  target_link_options(${target} PRIVATE "LINKER:-Map=$<TARGET_FILE:${target}>.map")
  if(NOT WELCOME_FIRST_FRAME_ORDER)
    message(STATUS "No first-frame order for ${target} (tools/link/first-frame.ld): its code is linked in input order")
    return()
  endif()
  target_link_options(${target} PRIVATE "LINKER:-T,${WELCOME_FIRST_FRAME_ORDER}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${WELCOME_FIRST_FRAME_ORDER})
endfunction()
