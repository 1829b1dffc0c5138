#pragma once

// Four float lanes (the four buses) in one SSE register, with the handful of
// operations the per-sample bus stages need. Every operation is the plain
// IEEE single-precision operation of each lane, so a lane computes exactly
// what the same expression computes on one float. Without SSE2 (not an x86-64
// build) the lanes are a plain array and the same operations run in loops.

#include <bit>
#include <cstdint>

// ORVANA_LANES4_SSE2 may be set to 0 from outside to build the plain form.
#ifndef ORVANA_LANES4_SSE2
    #if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
        #define ORVANA_LANES4_SSE2 1
    #else
        #define ORVANA_LANES4_SSE2 0
    #endif
#endif
#if ORVANA_LANES4_SSE2
    #include <emmintrin.h>
#endif

namespace orvana::kit::lanes
{
#if ORVANA_LANES4_SSE2

struct Mask4
{
    __m128 m;
};

struct Int4
{
    __m128i v;

    static Int4 set (std::int32_t x) noexcept { return { _mm_set1_epi32 (x) }; }
    friend Int4 operator+ (Int4 a, Int4 b) noexcept { return { _mm_add_epi32 (a.v, b.v) }; }
    friend Int4 operator- (Int4 a, Int4 b) noexcept { return { _mm_sub_epi32 (a.v, b.v) }; }
    friend Int4 operator& (Int4 a, Int4 b) noexcept { return { _mm_and_si128 (a.v, b.v) }; }
    friend Int4 operator| (Int4 a, Int4 b) noexcept { return { _mm_or_si128 (a.v, b.v) }; }
    template <int n>
    Int4 shiftLeft() const noexcept { return { _mm_slli_epi32 (v, n) }; }
    template <int n>
    Int4 shiftRightArithmetic() const noexcept { return { _mm_srai_epi32 (v, n) }; }
    friend Mask4 operator== (Int4 a, Int4 b) noexcept { return { _mm_castsi128_ps (_mm_cmpeq_epi32 (a.v, b.v)) }; }
};

struct Float4
{
    __m128 v;

    static Float4 set (float x) noexcept { return { _mm_set1_ps (x) }; }
    static Float4 set (float a, float b, float c, float d) noexcept { return { _mm_setr_ps (a, b, c, d) }; }
    static Float4 load (const float* p) noexcept { return { _mm_loadu_ps (p) }; }
    void store (float* p) const noexcept { _mm_storeu_ps (p, v); }
    float lane0() const noexcept { return _mm_cvtss_f32 (v); }

    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
    friend Float4 operator/ (Float4 a, Float4 b) noexcept { return { _mm_div_ps (a.v, b.v) }; }
    friend Float4 operator- (Float4 a) noexcept { return { _mm_xor_ps (a.v, _mm_set1_ps (-0.0f)) }; }

    friend Mask4 operator< (Float4 a, Float4 b) noexcept { return { _mm_cmplt_ps (a.v, b.v) }; }
    friend Mask4 operator> (Float4 a, Float4 b) noexcept { return { _mm_cmpgt_ps (a.v, b.v) }; }
    friend Mask4 operator<= (Float4 a, Float4 b) noexcept { return { _mm_cmple_ps (a.v, b.v) }; }
    friend Mask4 operator>= (Float4 a, Float4 b) noexcept { return { _mm_cmpge_ps (a.v, b.v) }; }

    // Whole numbers towards zero (lanes must lie within the int32 range).
    Int4 truncateToInt() const noexcept { return { _mm_cvttps_epi32 (v) }; }
    static Float4 fromInt (Int4 i) noexcept { return { _mm_cvtepi32_ps (i.v) }; }
    Int4 bits() const noexcept { return { _mm_castps_si128 (v) }; }
    static Float4 fromBits (Int4 i) noexcept { return { _mm_castsi128_ps (i.v) }; }
};

inline Mask4 operator& (Mask4 a, Mask4 b) noexcept { return { _mm_and_ps (a.m, b.m) }; }
inline Mask4 operator| (Mask4 a, Mask4 b) noexcept { return { _mm_or_ps (a.m, b.m) }; }
inline Mask4 operator! (Mask4 a) noexcept { return { _mm_xor_ps (a.m, _mm_castsi128_ps (_mm_set1_epi32 (-1))) }; }
inline bool any (Mask4 a) noexcept { return _mm_movemask_ps (a.m) != 0; }
inline bool all (Mask4 a) noexcept { return _mm_movemask_ps (a.m) == 15; }
// m ? a : b, lane by lane.
inline Float4 select (Mask4 m, Float4 a, Float4 b) noexcept
{
    return { _mm_or_ps (_mm_and_ps (m.m, a.v), _mm_andnot_ps (m.m, b.v)) };
}
// Four rows of four become four columns: lane j of row k becomes lane k of row j.
inline void transpose (Float4& r0, Float4& r1, Float4& r2, Float4& r3) noexcept
{
    _MM_TRANSPOSE4_PS (r0.v, r1.v, r2.v, r3.v);
}

#else

struct Mask4
{
    bool m[4];
};

struct Int4
{
    std::int32_t v[4];

    static Int4 set (std::int32_t x) noexcept { return { { x, x, x, x } }; }
    template <typename F>
    static Int4 map (Int4 a, Int4 b, F f) noexcept
    {
        Int4 r;
        for (int k = 0; k < 4; ++k)
            r.v[k] = f (a.v[k], b.v[k]);
        return r;
    }
    friend Int4 operator+ (Int4 a, Int4 b) noexcept
    {
        return map (a, b, [] (std::int32_t x, std::int32_t y) { return static_cast<std::int32_t> (static_cast<std::uint32_t> (x) + static_cast<std::uint32_t> (y)); });
    }
    friend Int4 operator- (Int4 a, Int4 b) noexcept
    {
        return map (a, b, [] (std::int32_t x, std::int32_t y) { return static_cast<std::int32_t> (static_cast<std::uint32_t> (x) - static_cast<std::uint32_t> (y)); });
    }
    friend Int4 operator& (Int4 a, Int4 b) noexcept
    {
        return map (a, b, [] (std::int32_t x, std::int32_t y) { return x & y; });
    }
    friend Int4 operator| (Int4 a, Int4 b) noexcept
    {
        return map (a, b, [] (std::int32_t x, std::int32_t y) { return x | y; });
    }
    template <int n>
    Int4 shiftLeft() const noexcept
    {
        Int4 r;
        for (int k = 0; k < 4; ++k)
            r.v[k] = static_cast<std::int32_t> (static_cast<std::uint32_t> (v[k]) << n);
        return r;
    }
    template <int n>
    Int4 shiftRightArithmetic() const noexcept
    {
        Int4 r;
        for (int k = 0; k < 4; ++k)
            r.v[k] = v[k] >> n;
        return r;
    }
    friend Mask4 operator== (Int4 a, Int4 b) noexcept
    {
        Mask4 r;
        for (int k = 0; k < 4; ++k)
            r.m[k] = a.v[k] == b.v[k];
        return r;
    }
};

struct Float4
{
    float v[4];

    static Float4 set (float x) noexcept { return { { x, x, x, x } }; }
    static Float4 set (float a, float b, float c, float d) noexcept { return { { a, b, c, d } }; }
    static Float4 load (const float* p) noexcept { return { { p[0], p[1], p[2], p[3] } }; }
    void store (float* p) const noexcept
    {
        for (int k = 0; k < 4; ++k)
            p[k] = v[k];
    }
    float lane0() const noexcept { return v[0]; }

    template <typename F>
    static Float4 map (Float4 a, Float4 b, F f) noexcept
    {
        Float4 r;
        for (int k = 0; k < 4; ++k)
            r.v[k] = f (a.v[k], b.v[k]);
        return r;
    }
    template <typename F>
    static Mask4 compare (Float4 a, Float4 b, F f) noexcept
    {
        Mask4 r;
        for (int k = 0; k < 4; ++k)
            r.m[k] = f (a.v[k], b.v[k]);
        return r;
    }
    friend Float4 operator+ (Float4 a, Float4 b) noexcept { return map (a, b, [] (float x, float y) { return x + y; }); }
    friend Float4 operator- (Float4 a, Float4 b) noexcept { return map (a, b, [] (float x, float y) { return x - y; }); }
    friend Float4 operator* (Float4 a, Float4 b) noexcept { return map (a, b, [] (float x, float y) { return x * y; }); }
    friend Float4 operator/ (Float4 a, Float4 b) noexcept { return map (a, b, [] (float x, float y) { return x / y; }); }
    friend Float4 operator- (Float4 a) noexcept { return map (a, a, [] (float x, float) { return -x; }); }

    friend Mask4 operator< (Float4 a, Float4 b) noexcept { return compare (a, b, [] (float x, float y) { return x < y; }); }
    friend Mask4 operator> (Float4 a, Float4 b) noexcept { return compare (a, b, [] (float x, float y) { return x > y; }); }
    friend Mask4 operator<= (Float4 a, Float4 b) noexcept { return compare (a, b, [] (float x, float y) { return x <= y; }); }
    friend Mask4 operator>= (Float4 a, Float4 b) noexcept { return compare (a, b, [] (float x, float y) { return x >= y; }); }

    Int4 truncateToInt() const noexcept
    {
        Int4 r;
        for (int k = 0; k < 4; ++k)
            r.v[k] = static_cast<std::int32_t> (v[k]);
        return r;
    }
    static Float4 fromInt (Int4 i) noexcept
    {
        Float4 r;
        for (int k = 0; k < 4; ++k)
            r.v[k] = static_cast<float> (i.v[k]);
        return r;
    }
    Int4 bits() const noexcept
    {
        Int4 r;
        for (int k = 0; k < 4; ++k)
            r.v[k] = std::bit_cast<std::int32_t> (v[k]);
        return r;
    }
    static Float4 fromBits (Int4 i) noexcept
    {
        Float4 r;
        for (int k = 0; k < 4; ++k)
            r.v[k] = std::bit_cast<float> (i.v[k]);
        return r;
    }
};

inline Mask4 operator& (Mask4 a, Mask4 b) noexcept
{
    return { { a.m[0] && b.m[0], a.m[1] && b.m[1], a.m[2] && b.m[2], a.m[3] && b.m[3] } };
}
inline Mask4 operator| (Mask4 a, Mask4 b) noexcept
{
    return { { a.m[0] || b.m[0], a.m[1] || b.m[1], a.m[2] || b.m[2], a.m[3] || b.m[3] } };
}
inline Mask4 operator! (Mask4 a) noexcept { return { { ! a.m[0], ! a.m[1], ! a.m[2], ! a.m[3] } }; }
inline bool any (Mask4 a) noexcept { return a.m[0] || a.m[1] || a.m[2] || a.m[3]; }
inline bool all (Mask4 a) noexcept { return a.m[0] && a.m[1] && a.m[2] && a.m[3]; }
inline Float4 select (Mask4 m, Float4 a, Float4 b) noexcept
{
    Float4 r;
    for (int k = 0; k < 4; ++k)
        r.v[k] = m.m[k] ? a.v[k] : b.v[k];
    return r;
}
inline void transpose (Float4& r0, Float4& r1, Float4& r2, Float4& r3) noexcept
{
    Float4* rows[4] { &r0, &r1, &r2, &r3 };
    for (int k = 0; k < 4; ++k)
        for (int j = k + 1; j < 4; ++j)
        {
            const float t = rows[k]->v[j];
            rows[k]->v[j] = rows[j]->v[k];
            rows[j]->v[k] = t;
        }
}

#endif

// Lanes whose exponent bits are all ones: NaN and the infinities.
inline Mask4 nonFinite (Float4 x) noexcept
{
    const Int4 exponent = Int4::set (0x7f800000);
    return (x.bits() & exponent) == exponent;
}

// Lanes that are neither NaN nor infinite.
inline Mask4 finite (Float4 x) noexcept { return ! nonFinite (x); }

// |x|, the sign bit cleared (NaN stays NaN).
inline Float4 abs (Float4 x) noexcept { return Float4::fromBits (x.bits() & Int4::set (0x7fffffff)); }

// The magnitude of `magnitude` with the sign of `sign`.
inline Float4 copySign (Float4 magnitude, Float4 sign) noexcept
{
    return Float4::fromBits ((magnitude.bits() & Int4::set (0x7fffffff)) | (sign.bits() & Int4::set (std::int32_t (0x80000000u))));
}

// x where finite, else 0.
inline Float4 finiteOrZero (Float4 x) noexcept { return select (nonFinite (x), Float4::set (0.0f), x); }

// The kit's clamp, lane by lane: x > lo ? (x < hi ? x : hi) : lo, a NaN giving lo.
inline Float4 clamp (Float4 x, Float4 lo, Float4 hi) noexcept { return select (x > lo, select (x < hi, x, hi), lo); }

// The kit's fastReciprocal, lane by lane: the bit-pattern estimate and two
// Newton steps, in the same order of operations.
inline Float4 fastReciprocal (Float4 x) noexcept
{
    Float4 r = Float4::fromBits (Int4::set (2129717312) - x.bits());
    const Float4 two = Float4::set (2.0f);
    r = r * (two - x * r);
    r = r * (two - x * r);
    return r;
}

// Rounds towards minus infinity; lanes must lie within the int32 range.
inline Float4 floor (Float4 x) noexcept
{
    const Float4 t = Float4::fromInt (x.truncateToInt());
    return select (t > x, t - Float4::set (1.0f), t);
}

// The kit's fastSin of t turns, lane by lane, in the same order of
// operations; lanes must lie within the int32 range.
inline Float4 fastSin (Float4 t) noexcept
{
    const Float4 one = Float4::set (1.0f), two = Float4::set (2.0f);
    const Float4 r = t - floor (t);
    const Float4 y = abs (two * r - one);
    const Float4 c = Float4::set (1.5707964f) * (one - abs (two * y - one));
    const Float4 s = c - Float4::set (0.05738534f) * c * c - Float4::set (0.11073982f) * c * c * c;
    return select (r < Float4::set (0.5f), s, -s);
}
} // namespace orvana::kit::lanes
