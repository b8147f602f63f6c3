/* The packed form of large resources and of the carried faces in the Linux program: a block
 * of the LZ4 format (sequences of a token, literal bytes and a back reference), decoded once
 * at load. The packing is done at build time (rc/Pack.cpp); the Windows program keeps the
 * system's resource formats. Usable from C and C++. */
#ifndef WELCOME_RESOURCES_UNPACK_H
#define WELCOME_RESOURCES_UNPACK_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Decodes the block of `inSize` bytes at `in` into `out`, which holds `outSize` bytes.
 * Returns 1 when the block decodes to exactly `outSize` bytes, every back reference inside
 * what was already written and every read inside the block; 0 otherwise (then `out` holds
 * an unspecified part of the result). Never reads or writes outside the two buffers. */
int welcome_unpack(const unsigned char* in, size_t inSize, unsigned char* out, size_t outSize);

#ifdef __cplusplus
}
#endif

#endif
