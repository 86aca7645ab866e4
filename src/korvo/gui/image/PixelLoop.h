// KORVO_PIXEL_LOOP before a pixel loop's function compiles it for the base
// instruction set, AVX2 and AVX-512 (x86-64-v4); the loader picks the widest
// the processor has. Not under ThreadSanitizer: the loader runs the picker
// before the sanitizer's runtime has started, and its instrumented picker
// crashes.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
#define KORVO_PIXEL_LOOP __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define KORVO_PIXEL_LOOP
#endif
