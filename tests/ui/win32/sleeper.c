/* A process that only waits to be ended: the running program the process list tests
   look for, built for x86_64 so that the 32-bit program must find it the long way. */
#include <windows.h>

int main(void) {
  Sleep(INFINITE);
  return 0;
}
