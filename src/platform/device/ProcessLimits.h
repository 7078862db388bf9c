#pragma once

// Sets what the process's libraries size for themselves, before any thread starts: librsvg's pool
// of blurring threads (RAYON_NUM_THREADS, unless already set) to the sprite rasters' own count, and
// glibc's mmap threshold so that large buffers go back to the system when freed.
void LimitProcess();
