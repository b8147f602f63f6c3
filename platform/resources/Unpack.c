/* The decoder of packed resources (Unpack.h). A block is a run of sequences; each starts with
 * a token byte whose high nibble is the count of literal bytes and whose low nibble is the
 * length of the match less 4 (a nibble of 15 goes on in further bytes, each added, until one
 * is below 255). The literals follow, then the match's distance back (2 bytes, little-endian,
 * 1 or more) and the match's further length bytes. The last sequence has literals only: the
 * block ends after them. */
#include "resources/Unpack.h"

#include <string.h>

/* A length whose nibble was 15: the further bytes added; 0 (and *ok cleared) when they run
 * past the block or the sum past what any buffer can hold. */
static size_t MoreLength(const unsigned char** p, const unsigned char* end, size_t length, int* ok) {
  unsigned char b;
  do {
    if (*p >= end) {
      *ok = 0;
      return 0;
    }
    b = *(*p)++;
    if (length > (size_t)-1 / 2) {
      *ok = 0;
      return 0;
    }
    length += b;
  } while (b == 255);
  return length;
}

int welcome_unpack(const unsigned char* in, size_t inSize, unsigned char* out, size_t outSize) {
  const unsigned char* p = in;
  const unsigned char* const end = in + inSize;
  size_t at = 0;
  int ok = 1;
  if (in == NULL || out == NULL) return 0;
  for (;;) {
    if (p >= end) return 0; /* a block ends with a sequence of literals */
    const unsigned token = *p++;
    size_t literals = token >> 4;
    if (literals == 15) literals = MoreLength(&p, end, literals, &ok);
    if (!ok || literals > (size_t)(end - p) || literals > outSize - at) return 0;
    memcpy(out + at, p, literals);
    p += literals;
    at += literals;
    if (p == end) return at == outSize;
    if (end - p < 2) return 0;
    const size_t distance = (size_t)p[0] | ((size_t)p[1] << 8);
    p += 2;
    if (distance == 0 || distance > at) return 0;
    size_t length = token & 15u;
    if (length == 15) length = MoreLength(&p, end, length, &ok);
    if (!ok) return 0;
    length += 4;
    if (length > outSize - at) return 0;
    unsigned char* d = out + at;
    const unsigned char* s = d - distance;
    if (distance >= length) {
      memcpy(d, s, length);
    } else if (distance == 1) {
      memset(d, *s, length);
    } else {
      /* An overlapping match repeats the last `distance` bytes: copy the pattern in chunks
       * that double as it grows. */
      size_t done = 0, chunk = distance;
      while (done < length) {
        size_t n = chunk < length - done ? chunk : length - done;
        memcpy(d + done, s, n);
        done += n;
        chunk = done + distance;  /* from s, everything written so far repeats */
      }
    }
    at += length;
  }
}
