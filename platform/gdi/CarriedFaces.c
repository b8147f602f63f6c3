/* The faces the program carries, linked in from the font files of the build machine's
 * fonts-liberation2 package (the paths come from CMake): Liberation Sans 2 regular and bold,
 * under the SIL Open Font License, whole, with their tables laid out in the order they are
 * read (cmake/Carried.cmake, tools/freetype/FaceLayout.cpp).
 * Text.cpp opens them from memory; no face is ever looked up on the machine that runs the
 * program. */
/* Each face starts and ends on a 64 KiB boundary of the file: the kernel maps the pages around
 * a touched one in such aligned windows (its fault-around), so the pages read when a face is
 * opened map none of the other face's, nor of what lies beside them. */
#define CARRY(name, file)                                                      \
  __asm__(".section .rodata." #name ",\"a\",@progbits\n"                       \
          ".balign 65536\n"                                                    \
          ".globl " #name "\n.hidden " #name "\n.type " #name ",@object\n"     \
          #name ":\n"                                                          \
          ".incbin \"" file "\"\n"                                             \
          ".globl " #name "_end\n.hidden " #name "_end\n"                      \
          #name "_end:\n"                                                      \
          ".byte 0\n"                                                          \
          ".balign 65536\n"                                                    \
          ".previous\n")

CARRY(welcome_face_sans_regular, WELCOME_FACE_SANS_REGULAR);
CARRY(welcome_face_sans_bold, WELCOME_FACE_SANS_BOLD);
