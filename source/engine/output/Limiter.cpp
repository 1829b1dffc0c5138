#include "engine/output/Limiter.h"

namespace orvana
{

void Limiter::reset() noexcept
{
    for (int i = 0; i < delayLength; ++i)
    {
        delayLeft[i] = 0.0f;
        delayRight[i] = 0.0f;
    }
    envelope = 0.0f;
    gain = 1.0f;
    writeIndex = 0;
}

} // namespace orvana
