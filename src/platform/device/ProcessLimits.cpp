#include "platform/device/ProcessLimits.h"

#include <malloc.h>

#include <cstdlib>
#include <string>

#include "platform/render/SpriteCache.h"

void LimitProcess() {
    // librsvg blurs on a pool of one thread per core, which spin in sched_yield between jobs; only
    // the sprite rasters' threads ever hand it work, so more would only spin.
    setenv("RAYON_NUM_THREADS", std::to_string(SpriteCache::DefaultThreads()).c_str(), 0);
    // Rasters are a few hundred kilobytes to several megabytes, made on one thread and freed on
    // another: from the heap they would stay resident in each thread's arena after being freed
    // (40 MB of a 20-level play). Capping the arenas' number besides saved only 4 MB.
    mallopt(M_MMAP_THRESHOLD, 256 << 10);
}
