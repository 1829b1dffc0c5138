// The preset scan the editor runs on the message thread when it opens and
// after every save and delete: 2,000 presets of real size (about 30 KB each)
// in 50 categories, half factory, half user; and a user category of 60 files
// of a crafted preset pack, each with thousands of names in its root tag that
// no file has brought before (the framework keeps every name it reads in one
// sorted list for the whole process), beside 60 real presets.

#include <benchmark/benchmark.h>

#include "CraftedNames.h"
#include "engine/OrvanaAudioProcessor.h"
#include "parameters/ParameterIds.h"
#include "presets/catalogue/PresetCatalogue.h"
#include "presets/library/PresetFormat.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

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

// One user category of 60 files, written again with new names before every
// scan (outside the timing, which takes longer than the scan: a fixed count
// of scans), in the order the scan reads them, each name sorting before all
// names written before it. "worst_ms" is the slowest scan.
constexpr int craftedFiles = 60;

void scanOneCategory (benchmark::State& state, const std::function<std::string (int)>& file)
{
    struct Folders
    {
        juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("orvana-preset-bench", "", false);
        orvana::presets::PresetFolders folders { root.getChildFile ("factory"), root.getChildFile ("user") };
        ~Folders() { root.deleteRecursively(); }
    } temp;
    const auto category = temp.folders.user.getChildFile ("Downloaded");
    category.createDirectory();
    int tagged = 0, listed = 0;
    double worst = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < craftedFiles; ++i)
        {
            const auto text = file (i);
            category.getChildFile ("Crafted " + juce::String (i).paddedLeft ('0', 2) + ".qmpreset")
                .replaceWithData (text.data(), text.size());
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        orvana::presets::PresetCatalogue catalogue (temp.folders);
        catalogue.scan();
        benchmark::DoNotOptimize (catalogue.categoryList());
        benchmark::DoNotOptimize (catalogue.tagList (0));
        const auto names = catalogue.presetList (0, "All");
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        state.PauseTiming();
        worst = std::max (worst, took.count());
        listed = names.size();
        tagged = catalogue.presetList (0, "Pack").size();
        state.ResumeTiming();
    }
    state.counters["presets"] = listed;
    state.counters["tagged"] = tagged;
    state.counters["worst_ms"] = worst;
}

// 13,500 distinct names of 64 bytes in each file's root tag (under 1 MB a
// file), as a pack was found: the window opened over a minute late. Then
// 13,500 distinct names of 16 bytes, and as many attributes as allowed taking
// in turn as many new names as a text may bring (with the root's tag and
// "typetag"), as long as the bytes of all names allow.
void BM_ScanSixtyCraftedFilesOfDistinctNames (benchmark::State& state)
{
    scanOneCategory (state, [] (int)
                     { return orvana::bench::presetWithNames (orvana::bench::freshNames (13500, 64), 13500, "Pack"); });
}
BENCHMARK (BM_ScanSixtyCraftedFilesOfDistinctNames)->Unit (benchmark::kMillisecond)->Iterations (10);

void BM_ScanSixtyCraftedFilesOfDistinctShorterNames (benchmark::State& state)
{
    scanOneCategory (state, [] (int)
                     { return orvana::bench::presetWithNames (orvana::bench::freshNames (13500, 16), 13500, "Pack"); });
}
BENCHMARK (BM_ScanSixtyCraftedFilesOfDistinctShorterNames)->Unit (benchmark::kMillisecond)->Iterations (10);

void BM_ScanSixtyCraftedFilesAtTheNameLimit (benchmark::State& state)
{
    constexpr int attributes = orvana::maximumStateAttributes - 1;
    constexpr auto bytes = (std::size_t) (orvana::maximumStateNameBytesInAll - 26) / attributes;
    scanOneCategory (state, [] (int)
                     {
                         return orvana::bench::presetWithNames (orvana::bench::freshNames (orvana::maximumStateNames - 2, bytes),
                                                                attributes, "Pack");
                     });
}
BENCHMARK (BM_ScanSixtyCraftedFilesAtTheNameLimit)->Unit (benchmark::kMillisecond)->Iterations (10);

// 60 presets the plug-in wrote, for comparison.
void BM_ScanSixtyPresets (benchmark::State& state)
{
    static const std::string real = []
    {
        OrvanaAudioProcessor source;
        auto tree = source.getValueTreeState().copyState();
        tree.setProperty (StateIds::typetag, "Pack", nullptr);
        return orvana::presets::presetFileText (*tree.createXml()).toStdString();
    }();
    scanOneCategory (state, [] (int) { return real; });
}
BENCHMARK (BM_ScanSixtyPresets)->Unit (benchmark::kMillisecond)->MinTime (1.0);
} // namespace
