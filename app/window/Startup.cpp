#include "Startup.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void TuneAllocator() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}
