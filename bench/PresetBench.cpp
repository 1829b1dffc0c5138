// The preset scan the editor runs on the message thread when it opens and
// after every save and delete: 2,000 presets of real size (about 30 KB each)
// in 50 categories, half factory, half user.

#include <benchmark/benchmark.h>

#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"
#include "presets/catalogue/PresetCatalogue.h"
#include "presets/library/PresetFormat.h"

namespace
{
constexpr int categories = 50;
constexpr int presetsPerCategory = 40;

// The folders, written once per run and removed at exit.
struct PresetCollection
{
    juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getNonexistentChildFile ("orvana-preset-bench", "", false);
    orvana::presets::PresetFolders folders { root.getChildFile ("factory"), root.getChildFile ("user") };

    PresetCollection()
    {
        OrvanaAudioProcessor source;
        auto state = source.getValueTreeState().copyState();
        for (int c = 0; c < categories; ++c)
        {
            const auto folder = (c % 2 == 0 ? folders.factory : folders.user).getChildFile ("Category " + juce::String (c));
            for (int i = 0; i < presetsPerCategory; ++i)
            {
                const auto name = "Preset " + juce::String (c) + "-" + juce::String (i);
                state.setProperty (StateIds::presetname, name, nullptr);
                state.setProperty (StateIds::typetag, "Tag " + juce::String (i % 12), nullptr);
                orvana::presets::writePresetFile (folder.getChildFile (name + ".qmpreset"),
                                                  orvana::presets::presetFileText (*state.createXml()));
            }
        }
    }
    ~PresetCollection() { root.deleteRecursively(); }
};

PresetCollection& collection()
{
    static PresetCollection c;
    return c;
}

// A new catalogue each time (the program keeps no cache between scans), then
// the lists the browser shows first.
void BM_ScanTwoThousandPresetsInFiftyCategories (benchmark::State& state)
{
    const auto& folders = collection().folders;
    for (auto _ : state)
    {
        orvana::presets::PresetCatalogue catalogue (folders);
        catalogue.scan();
        benchmark::DoNotOptimize (catalogue.categoryList());
        benchmark::DoNotOptimize (catalogue.tagList (0));
        benchmark::DoNotOptimize (catalogue.presetList (0, "All"));
    }
    orvana::presets::PresetCatalogue check (folders);
    check.scan();
    state.counters["presets"] = (double) check.presetList (0, "All").size();
    state.counters["categories"] = (double) check.categoryList().size() - 1;
}
BENCHMARK (BM_ScanTwoThousandPresetsInFiftyCategories)->Unit (benchmark::kMillisecond)->MinTime (2.0);
} // namespace
