#include "engine/granular/GrainWindows.h"

#include <cmath>

namespace orvana
{

namespace
{
// The windows are generated in interleaved lanes: lane k visits the entries
// k, k + lanes, k + 2 lanes, ..., so the lanes' recurrences are independent of
// one another and run side by side instead of one long dependent chain.
constexpr std::int32_t lanes = 8;

// Steps (cos x, sin x) of every lane through its angles by rotation: lane k
// starts at k d and advances by lanes x d.
struct Rotors
{
    double c[lanes], s[lanes];
    double stepC, stepS;

    explicit Rotors (double d) noexcept : stepC (std::cos (lanes * d)), stepS (std::sin (lanes * d))
    {
        for (std::int32_t k = 0; k < lanes; ++k)
        {
            c[k] = std::cos (k * d);
            s[k] = std::sin (k * d);
        }
    }

    void advance() noexcept
    {
        for (std::int32_t k = 0; k < lanes; ++k)
        {
            const double nc = c[k] * stepC - s[k] * stepS;
            s[k] = s[k] * stepC + c[k] * stepS;
            c[k] = nc;
        }
    }
};

// Runs value (lane state, k) for every entry i = i0 + k and stores it at
// index (i).
template <typename State, typename Value, typename Index>
void generate (float* w, std::int32_t n, State& state, Value value, Index index) noexcept
{
    std::int32_t i0 = 0;
    for (; i0 + lanes <= n; i0 += lanes)
    {
        for (std::int32_t k = 0; k < lanes; ++k)
            w[index (i0 + k)] = static_cast<float> (value (state, k));
        state.advance();
    }
    for (std::int32_t k = 0; i0 + k < n; ++k)
        w[index (i0 + k)] = static_cast<float> (value (state, k));
}

// Windows that are sums of cosines of the angle 2 pi i / n.
template <typename Shape>
void buildCosineWindow (float* w, std::int32_t n, Shape shape) noexcept
{
    Rotors r (2.0 * static_cast<double> (GrainWindows::pi) / static_cast<double> (n));
    generate (
        w, n, r,
        [shape] (const Rotors& rot, std::int32_t k) {
            const double c1 = rot.c[k];
            const double c2 = 2.0 * c1 * c1 - 1.0;
            const double c3 = c1 * (2.0 * c2 - 1.0);
            const double c4 = 2.0 * c2 * c2 - 1.0;
            return shape (c1, c2, c3, c4);
        },
        [] (std::int32_t i) { return i; });
}

// 0.63 sin a / (1.36 + 1.2 cos a) with a = pi i / n; reversed when `early`.
void buildPeakWindow (float* w, std::int32_t n, bool early) noexcept
{
    Rotors r (static_cast<double> (GrainWindows::pi) / static_cast<double> (n));
    auto value = [] (const Rotors& rot, std::int32_t k) { return 0.63 * rot.s[k] / (1.36 + 1.2 * rot.c[k]); };
    if (early)
        generate (w, n, r, value, [n] (std::int32_t i) { return n - 1 - i; });
    else
        generate (w, n, r, value, [] (std::int32_t i) { return i; });
}

// e^(i / (0.3 n)) for every lane's entries.
struct Exponentials
{
    double e[lanes];
    double growth;

    explicit Exponentials (double rate) noexcept : growth (std::exp (lanes * rate))
    {
        for (std::int32_t k = 0; k < lanes; ++k)
            e[k] = std::exp (k * rate);
    }

    void advance() noexcept
    {
        for (std::int32_t k = 0; k < lanes; ++k)
            e[k] *= growth;
    }
};

// 0.035 e^(i / (0.3 n)) - 0.03, rising with i or reversed in time.
void buildExponentialWindow (float* w, std::int32_t n, bool falling) noexcept
{
    Exponentials x (1.0 / (0.3 * static_cast<double> (n)));
    auto value = [] (const Exponentials& ex, std::int32_t k) { return 0.035 * ex.e[k] - 0.03; };
    if (falling)
        generate (w, n, x, value, [n] (std::int32_t i) { return n - 1 - i; });
    else
        generate (w, n, x, value, [] (std::int32_t i) { return i; });
}
} // namespace

void GrainWindows::build (float* w, std::int32_t n, std::int32_t type) noexcept
{
    if (n <= 0)
        return;

    switch (type)
    {
        case 1:
            buildCosineWindow (w, n, [] (double c1, double, double, double) { return 0.5 - 0.5 * c1; });
            break;
        case 2:
            buildCosineWindow (w, n, [] (double c1, double, double, double) { return 0.54 - 0.46 * c1; });
            break;
        case 3:
        {
            const double half = 0.5 * static_cast<double> (n);
            for (std::int32_t i = 0; i < n; ++i)
                w[i] = static_cast<float> (1.0 - std::abs ((static_cast<double> (i) - half) / half));
            break;
        }
        case 4:
        {
            const std::int32_t margin = n / 8;
            for (std::int32_t i = 0; i < n; ++i)
                w[i] = (i >= margin && i < n - margin) ? 1.0f : 0.0f;
            break;
        }
        case 5:
            buildCosineWindow (w, n, [] (double c1, double c2, double c3, double) {
                return 0.35875 - 0.48829 * c1 + 0.14128 * c2 - 0.01168 * c3;
            });
            break;
        case 6:
            buildCosineWindow (w, n, [] (double c1, double c2, double c3, double c4) {
                return 0.2 * (1.0 - 1.93 * c1 + 1.29 * c2 - 0.388 * c3 + 0.028 * c4 + 0.3330167);
            });
            break;
        case 7: buildPeakWindow (w, n, false); break;
        case 8: buildPeakWindow (w, n, true); break;
        case 9: buildExponentialWindow (w, n, true); break;
        case 10: buildExponentialWindow (w, n, false); break;
        default:
            for (std::int32_t i = 0; i < n; ++i)
                w[i] = 0.0f;
            break;
    }
}

} // namespace orvana
