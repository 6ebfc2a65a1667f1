/* A file planted in place of a module by another user, for the module
   loader's race test: loading it runs its constructor, which leaves a mark
   in the file $VELMORA_PLANTED_MARK names. */
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

__attribute__((constructor)) static void planted(void) {
  const char* mark = getenv("VELMORA_PLANTED_MARK");
  if (!mark) return;
  int fd = open(mark, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd >= 0) {
    (void)!write(fd, "x", 1);
    close(fd);
  }
}

int velmoraProbe(void) { return 666; }
