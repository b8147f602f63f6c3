/* The program runs on C libraries from 2.34 on, but the static C++ runtime and unwinder of the
 * build machine ask for two functions that came later; the program brings its own, built from
 * functions every 2.34 has, so that the dynamic linker never looks for the newer ones.
 *
 * - arc4random (2.36): std::random_device's "default" source in libstdc++. The program never
 *   makes a random_device; the function still has to exist. Bytes of getrandom().
 * - _dl_find_object (2.35): how the unwinder finds the frame table (PT_GNU_EH_FRAME) of the
 *   object a code address belongs to, each time an exception is thrown. Found the way
 *   unwinders did before it, through dl_iterate_phdr.
 *
 * Both are hidden: they bind the references inside the program and are never exported. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <link.h>
#include <stddef.h>
#include <stdint.h>
#include <sys/random.h>

#define HIDDEN __attribute__((visibility("hidden")))

HIDDEN uint32_t arc4random(void) {
  uint32_t value = 0;
  unsigned char* p = (unsigned char*)&value;
  size_t got = 0;
  while (got < sizeof value) {
    ssize_t n = getrandom(p + got, sizeof value - got, 0);
    if (n > 0) {
      got += (size_t)n;
    } else if (n < 0 && errno != EINTR) {
      break; /* no kernel source: what was read, as arc4random never fails */
    }
  }
  return value;
}

struct Search {
  uintptr_t address;
  struct dl_find_object* result;
  int found;
};

static int FindIn(struct dl_phdr_info* info, size_t size, void* data) {
  struct Search* s = (struct Search*)data;
  (void)size;
  uintptr_t start = UINTPTR_MAX, end = 0;
  const ElfW(Phdr)* frames = NULL;
  int inside = 0;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)* ph = &info->dlpi_phdr[i];
    if (ph->p_type == PT_LOAD) {
      uintptr_t from = info->dlpi_addr + ph->p_vaddr, to = from + ph->p_memsz;
      if (from < start) start = from;
      if (to > end) end = to;
      if (s->address >= from && s->address < to) inside = 1;
    } else if (ph->p_type == PT_GNU_EH_FRAME) {
      frames = ph;
    }
  }
  if (!inside) return 0;
  s->result->dlfo_flags = 0;
  s->result->dlfo_map_start = (void*)start;
  s->result->dlfo_map_end = (void*)end;
  s->result->dlfo_link_map = NULL;
  s->result->dlfo_eh_frame = frames != NULL ? (void*)(info->dlpi_addr + frames->p_vaddr) : NULL;
  s->found = 1;
  return 1;
}

HIDDEN int _dl_find_object(void* address, struct dl_find_object* result) {
  struct Search s = {(uintptr_t)address, result, 0};
  dl_iterate_phdr(FindIn, &s);
  if (!s.found) return -1;
  Dl_info info;
  struct link_map* map = NULL;
  if (dladdr1(address, &info, (void**)&map, RTLD_DL_LINKMAP) != 0) result->dlfo_link_map = map;
  return 0;
}
