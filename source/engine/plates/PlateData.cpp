/*
 * Maps a plate type number to one of the four constant mode tables declared in PlateDataStore.h.
 */
#include "engine/plates/PlateDataStore.h"

namespace orvana::plates
{
const PlateModeData& plateModeData (int type) noexcept
{
    switch (type)
    {
        case 1: return detail::plateType1;
        case 2: return detail::plateType2;
        case 3: return detail::plateType3;
        // Any other value, such as 0, 5 or a negative number, falls back to the fourth table.
        default: return detail::plateType4;
    }
}
} // namespace orvana::plates
