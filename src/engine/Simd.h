#pragma once
// The SSE2 kernels of the pixel loops. On x86-64 SSE2 is always there; the 32-bit build
// compiles the kernels for SSE2 by function attribute (the rest of the code stays plain
// i686) and runs them when the processor has SSE2. Elsewhere only the plain loops exist.
// Kernels and plain loops compute exactly the same pixels.
#if defined(__x86_64__) || defined(__SSE2__)
#define PICTAVO_HAVE_SSE2 1
#define PICTAVO_SSE2
#elif defined(__i386__) && defined(__GNUC__)
#define PICTAVO_HAVE_SSE2 1
#define PICTAVO_SSE2 __attribute__((target("sse2")))
#else
#define PICTAVO_HAVE_SSE2 0
#endif

#if PICTAVO_HAVE_SSE2
#include <emmintrin.h>

// Rounded x / 255 in each 16-bit lane, for 0 <= x <= 255 * 255.
PICTAVO_SSE2 inline __m128i Div255Lanes(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}
#endif

// Whether the SSE2 kernels run: the processor has SSE2 and they are not switched off.
bool UseSse2();
// Tests switch the kernels off to run the plain loops on the same input.
void SetSse2Enabled(bool enabled);
