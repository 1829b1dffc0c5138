// The plate's rate-conversion low-passes, a pass at a time (PlateFilter.h).

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/plates/PlateFilterSimd.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep

#include <hwy/highway.h>

#include "engine/output/IirLowpass.h"
#include "engine/plates/PlateFilter.h"

HWY_BEFORE_NAMESPACE();
namespace orvana::plates::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;

template <class Design>
HWY_INLINE void runDesign (LowpassHistory& history, const float* input, float* output, int n)
{
    constexpr int order = 16;
    const hn::ScalableTag<double> d;
    const size_t lanes = hn::Lanes (d);
    const hn::CappedTag<double, 1> d1;

    // x[0..16) the input history, oldest first, then the pass; y likewise.
    HWY_ALIGN double x[order + maxLowpassPass + 16];
    HWY_ALIGN double y[order + maxLowpassPass];
    HWY_ALIGN double feedForward[maxLowpassPass + 16];
    for (int k = 0; k < order; ++k)
    {
        x[k] = history.input[k];
        y[k] = history.output[k];
    }
    for (int i = 0; i < n; ++i)
        x[order + i] = bits::isFinite (input[i]) ? static_cast<double> (input[i]) : 0.0;
    // Padding read by the last vector.
    for (int i = n; i < n + static_cast<int> (lanes); ++i)
        x[order + i] = 0.0;

    // The input half: b0 x[i] + sum over k of b_k x[i - k], for the whole pass.
    const auto b0 = hn::Set (d, Design::b0);
    for (int i = 0; i < n; i += static_cast<int> (lanes))
    {
        const double* at = x + order + i;
        auto s0 = hn::Mul (b0, hn::LoadU (d, at));
        auto s1 = hn::Zero (d);
        for (int k = 1; k <= order; k += 2)
        {
            s0 = hn::MulAdd (hn::Set (d, Design::b[static_cast<size_t> (k - 1)]), hn::LoadU (d, at - k), s0);
            s1 = hn::MulAdd (hn::Set (d, Design::b[static_cast<size_t> (k)]), hn::LoadU (d, at - k - 1), s1);
        }
        hn::Store (hn::Add (s0, s1), d, feedForward + i);
    }

    // The recursive half, sample by sample: the nearest outputs enter last so
    // that the chain from one output to the next is a single multiply-add.
    auto term = [&] (int k, double* past, hn::Vec<decltype (d1)> acc) HWY_ATTR
    {
        return hn::NegMulAdd (hn::Set (d1, Design::a[static_cast<size_t> (k - 1)]), hn::Set (d1, past[order - k]), acc);
    };
    for (int i = 0; i < n; ++i)
    {
        double* past = y + i; // past[order - k]: the output k steps back
        hn::Vec<decltype (d1)> far0 = hn::Set (d1, feedForward[i]);
        hn::Vec<decltype (d1)> far1 = hn::Zero (d1);
        double value;
        if constexpr (Design::oddDenominatorVanishes)
        {
            for (int k = 16; k >= 8; k -= 4)
            {
                far0 = term (k, past, far0);
                far1 = term (k - 2, past, far1);
            }
            far0 = hn::Add (far0, far1);
            far0 = term (4, past, far0);
            value = hn::GetLane (term (2, past, far0));
        }
        else
        {
            for (int k = 16; k >= 4; k -= 2)
            {
                far0 = term (k, past, far0);
                far1 = term (k - 1, past, far1);
            }
            far0 = hn::Add (far0, far1);
            far0 = term (2, past, far0);
            value = hn::GetLane (term (1, past, far0));
        }
        y[order + i] = value;
        output[i] = (value > 1.0e-6 || value < -1.0e-6) ? static_cast<float> (value) : 0.0f;
    }

    for (int k = 0; k < order; ++k)
    {
        history.input[k] = x[n + k];
        history.output[k] = y[n + k];
    }
}

// Four filters side by side, interleaved: x[4 t + k] is filter k's input at
// time t. Each lane runs the operations of runDesign in the same order, so a
// lane gives what runDesign gives for its filter.
//
// The input half of the whole pass comes first, on vectors as wide as the
// machine has (two samples of the four filters on the widest), and the
// recursive half then runs sample by sample on one vector of the four, with
// the nearest two outputs held in registers: the chain from one output to
// the next is a single multiply-add that waits on no memory.
template <class Design>
HWY_INLINE void runDesign4 (LowpassHistory* const* history, const float* const* input, float* const* output, int n)
{
    constexpr int order = 16;
    constexpr int filters = 4;
    constexpr int widest = 8;
    const hn::CappedTag<double, filters> d;
    const hn::CappedTag<double, widest> dw;
    const int lanes = static_cast<int> (hn::Lanes (d));
    const int wide = static_cast<int> (hn::Lanes (dw));

    HWY_ALIGN double x[(order + maxLowpassPass) * filters + widest];
    HWY_ALIGN double y[(order + maxLowpassPass) * filters];
    HWY_ALIGN double feedForward[maxLowpassPass * filters + widest];
    for (int k = 0; k < filters; ++k)
    {
        const LowpassHistory* h = history[k];
        for (int t = 0; t < order; ++t)
        {
            x[t * filters + k] = h != nullptr ? h->input[t] : 0.0;
            y[t * filters + k] = h != nullptr ? h->output[t] : 0.0;
        }
    }
    // The pass's inputs, interleaved, a non-finite one as 0 (an unused lane all 0).
    const hn::Rebind<float, decltype (dw)> df;
    auto inputs = [&] (int k, int i) HWY_ATTR
    {
        if (history[k] == nullptr)
            return hn::Zero (dw);
        const auto v = hn::LoadU (df, input[k] + i);
        return hn::PromoteTo (dw, hn::IfThenElseZero (hn::IsFinite (v), v));
    };
    int done = 0;
    for (; done + wide <= n; done += wide)
        hn::StoreInterleaved4 (inputs (0, done), inputs (1, done), inputs (2, done), inputs (3, done), dw,
                               x + (order + done) * filters);
    for (int k = 0; k < filters; ++k)
        for (int i = done; i < n; ++i)
            x[(order + i) * filters + k] = (history[k] != nullptr && bits::isFinite (input[k][i])) ? static_cast<double> (input[k][i]) : 0.0;
    // Padding read by the last wide vector.
    for (int f = (order + n) * filters; f < (order + n) * filters + widest; ++f)
        x[f] = 0.0;

    // The input half: b0 x[i] + sum over k of b_k x[i - k], for every sample
    // and filter of the pass.
    {
        const auto b0 = hn::Set (dw, Design::b0);
        for (int f = 0; f < n * filters; f += wide)
        {
            const double* at = x + order * filters + f;
            auto s0 = hn::Mul (b0, hn::Load (dw, at));
            auto s1 = hn::Zero (dw);
            for (int k = 1; k <= order; k += 2)
            {
                s0 = hn::MulAdd (hn::Set (dw, Design::b[static_cast<size_t> (k - 1)]), hn::LoadU (dw, at - k * filters), s0);
                s1 = hn::MulAdd (hn::Set (dw, Design::b[static_cast<size_t> (k)]), hn::LoadU (dw, at - (k + 1) * filters), s1);
            }
            hn::Store (hn::Add (s0, s1), dw, feedForward + f);
        }
    }

    // The recursive half.
    using V = hn::Vec<decltype (d)>;
    auto coefficient = [&] (int k) HWY_ATTR { return hn::Set (d, Design::a[static_cast<size_t> (k - 1)]); };
    auto term = [&] (int k, const double* now, V acc) HWY_ATTR
    {
        return hn::NegMulAdd (coefficient (k), hn::Load (d, now - k * filters), acc);
    };
    // The terms of the outputs three or more steps back.
    auto farTerms = [&] (const double* now, V far0) HWY_ATTR
    {
        auto far1 = hn::Zero (d);
        if constexpr (Design::oddDenominatorVanishes)
        {
            for (int k = 16; k >= 8; k -= 4)
            {
                far0 = term (k, now, far0);
                far1 = term (k - 2, now, far1);
            }
            far0 = hn::Add (far0, far1);
            return term (4, now, far0);
        }
        else
        {
            for (int k = 16; k >= 4; k -= 2)
            {
                far0 = term (k, now, far0);
                far1 = term (k - 1, now, far1);
            }
            return hn::Add (far0, far1);
        }
    };
    if (lanes == filters)
    {
        // The nearest outputs in registers.
        V last = hn::Load (d, y + (order - 1) * filters);
        V beforeLast = hn::Load (d, y + (order - 2) * filters);
        for (int i = 0; i < n; ++i)
        {
            double* now = y + (order + i) * filters;
            const V far = farTerms (now, hn::Load (d, feedForward + i * filters));
            V value;
            if constexpr (Design::oddDenominatorVanishes)
                value = hn::NegMulAdd (coefficient (2), beforeLast, far);
            else
                value = hn::NegMulAdd (coefficient (1), last, hn::NegMulAdd (coefficient (2), beforeLast, far));
            beforeLast = last;
            last = value;
            hn::Store (value, d, now);
        }
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            for (int lane = 0; lane < filters; lane += lanes)
            {
                double* now = y + (order + i) * filters + lane;
                const V far = farTerms (now, hn::Load (d, feedForward + i * filters + lane));
                V value;
                if constexpr (Design::oddDenominatorVanishes)
                    value = term (2, now, far);
                else
                    value = term (1, now, term (2, now, far));
                hn::Store (value, d, now);
            }
        }
    }

    // The outputs, those of magnitude 1e-6 or less as exactly 0.
    {
        const auto floor = hn::Set (dw, 1.0e-6);
        done = 0;
        for (; done + wide <= n; done += wide)
        {
            hn::Vec<decltype (dw)> v[filters];
            hn::LoadInterleaved4 (dw, y + (order + done) * filters, v[0], v[1], v[2], v[3]);
            for (int k = 0; k < filters; ++k)
                if (history[k] != nullptr)
                    hn::StoreU (hn::DemoteTo (df, hn::IfThenElseZero (hn::Gt (hn::Abs (v[k]), floor), v[k])), df, output[k] + done);
        }
        for (int k = 0; k < filters; ++k)
        {
            if (history[k] == nullptr)
                continue;
            for (int i = done; i < n; ++i)
            {
                const double value = y[(order + i) * filters + k];
                output[k][i] = (value > 1.0e-6 || value < -1.0e-6) ? static_cast<float> (value) : 0.0f;
            }
        }
    }

    for (int k = 0; k < filters; ++k)
    {
        LowpassHistory* h = history[k];
        if (h == nullptr)
            continue;
        for (int t = 0; t < order; ++t)
        {
            h->input[t] = x[(n + t) * filters + k];
            h->output[t] = y[(n + t) * filters + k];
        }
    }
}

void RunLowpass4 (LowpassDesign design, LowpassHistory* const* history, const float* const* input, float* const* output, int n)
{
    if (design == LowpassDesign::quarterBand)
        runDesign4<iir_detail::QuarterbandDesign> (history, input, output, n);
    else
        runDesign4<iir_detail::HalfbandDesign> (history, input, output, n);
}

void RunLowpass (LowpassDesign design, LowpassHistory& history, const float* input, float* output, int n)
{
    if (design == LowpassDesign::quarterBand)
        runDesign<iir_detail::QuarterbandDesign> (history, input, output, n);
    else
        runDesign<iir_detail::HalfbandDesign> (history, input, output, n);
}
} // namespace orvana::plates::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace orvana::plates
{
HWY_EXPORT (RunLowpass);
HWY_EXPORT (RunLowpass4);

void runLowpass4 (LowpassDesign design, LowpassHistory* const histories[4], const float* const input[4],
                  float* const output[4], int n) noexcept
{
    if (n <= 0)
        return;
    HWY_DYNAMIC_DISPATCH (RunLowpass4) (design, histories, input, output, n);
}

void runLowpass (LowpassDesign design, LowpassHistory& history, const float* input, float* output, int n) noexcept
{
    if (n <= 0)
        return;
    HWY_DYNAMIC_DISPATCH (RunLowpass) (design, history, input, output, n);
}
} // namespace orvana::plates
#endif
