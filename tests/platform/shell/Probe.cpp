// Appends one record to the file named by $PROBE_LOG: the working directory, then argv[0],
// argv[1], ..., each as 'F', the text and a NUL byte; the record ends with "E" and a NUL.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* log = std::getenv("PROBE_LOG");
  if (!log) return 2;
  FILE* f = std::fopen(log, "ab");
  if (!f) return 3;
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
  std::fprintf(f, "F%s%c", cwd, 0);
  for (int i = 0; i < argc; ++i) std::fprintf(f, "F%s%c", argv[i], 0);
  std::fprintf(f, "E%c", 0);
  return std::fclose(f) == 0 ? 0 : 4;
}
