// A test shim, loaded with LD_PRELOAD: reads of one file take longer, as
// from a slow disk or a network share. SLOW_READ_FILE names the file (its
// path as /proc/self/fd shows it), SLOW_READ_MS the delay of each read.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

void DelayIfSlow(int fd) {
  const char* file = getenv("SLOW_READ_FILE");
  const char* ms = getenv("SLOW_READ_MS");
  if (file == nullptr || ms == nullptr) return;
  char link[64], path[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return;
  path[n] = '\0';
  if (strcmp(path, file) != 0) return;
  long delay = atol(ms);
  struct timespec t = {delay / 1000, (delay % 1000) * 1000000L};
  nanosleep(&t, nullptr);
}

using PRead = ssize_t (*)(int, void*, size_t, off_t);

}  // namespace

extern "C" {

ssize_t pread(int fd, void* buf, size_t count, off_t offset) {
  static PRead real;
  if (real == nullptr) real = reinterpret_cast<PRead>(dlsym(RTLD_NEXT, "pread"));
  DelayIfSlow(fd);
  return real(fd, buf, count, offset);
}

ssize_t pread64(int fd, void* buf, size_t count, off_t offset) {
  static PRead real;
  if (real == nullptr) real = reinterpret_cast<PRead>(dlsym(RTLD_NEXT, "pread64"));
  DelayIfSlow(fd);
  return real(fd, buf, count, offset);
}

}  // extern "C"
