// Normals stored as floats, two at a time: bit for bit
// static_cast<Vec3f>(normalized(v)) of each vector. SSE2's square root and
// division round exactly as the scalar instructions do, and one instruction
// serves two vectors; the square root and three divisions per vector are most
// of the cost of a normal pass.
#pragma once

#include "mesh/Vec3.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace polyfold {

inline void unitFloatPair(Vec3d a, Vec3d b, Vec3f& unitA, Vec3f& unitB)
{
#if defined(__SSE2__)
    const __m128d x = _mm_set_pd(b.x, a.x), y = _mm_set_pd(b.y, a.y), z = _mm_set_pd(b.z, a.z);
    const __m128d len = _mm_sqrt_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(x, x), _mm_mul_pd(y, y)), _mm_mul_pd(z, z)));
    // A zero length gives the zero vector, as normalized does (NaN lengths
    // compare unequal to zero and divide, as there).
    const __m128d keep = _mm_cmpneq_pd(len, _mm_setzero_pd());
    alignas(16) float ux[4], uy[4], uz[4];
    _mm_store_ps(ux, _mm_cvtpd_ps(_mm_and_pd(_mm_div_pd(x, len), keep)));
    _mm_store_ps(uy, _mm_cvtpd_ps(_mm_and_pd(_mm_div_pd(y, len), keep)));
    _mm_store_ps(uz, _mm_cvtpd_ps(_mm_and_pd(_mm_div_pd(z, len), keep)));
    unitA = {ux[0], uy[0], uz[0]};
    unitB = {ux[1], uy[1], uz[1]};
#else
    unitA = static_cast<Vec3f>(normalized(a));
    unitB = static_cast<Vec3f>(normalized(b));
#endif
}

// out[i] = static_cast<Vec3f>(normalized(in[i])) for i in [0, n).
inline void writeUnitFloats(const Vec3d* in, std::size_t n, Vec3f* out)
{
    std::size_t i = 0;
    for (; i + 1 < n; i += 2) unitFloatPair(in[i], in[i + 1], out[i], out[i + 1]);
    if (i < n) out[i] = static_cast<Vec3f>(normalized(in[i]));
}

} // namespace polyfold
