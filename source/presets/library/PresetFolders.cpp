#include "presets/library/PresetFolders.h"

namespace orvana::presets
{
PresetFolders defaultPresetFolders()
{
    return {};
}
} // namespace orvana::presets
