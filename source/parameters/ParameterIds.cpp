/*
 * Builds the two ordered lists of all 344 parameter {id, name} pairs and the table of the 39 state
 * keys. buildList feeds the ParameterIds constants into an EntryList, which appends them one at a
 * time and checks at the end that exactly count entries arrived. The two lists differ only in
 * where the four pans sit. headerOrder and layoutOrder each build their list on the first call and
 * return that same array on every later call.
 */
#include "parameters/ParameterIds.h"

namespace ParameterIds
{
namespace
{
// Fixed-size buffer filled front to back. size is both the number of entries written so far and
// the index of the next free slot.
class EntryList
{
public:
    void add (const juce::String& id, const juce::String& name)
    {
        jassert (size < count);
        entries[(size_t) size++] = { id, name };
    }

    // ids and names must have the same length, or no overload matches and the call does not
    // compile.
    template <size_t N>
    void add (const juce::String (&ids)[N], const juce::String (&names)[N])
    {
        for (size_t i = 0; i < N; ++i)
            add (ids[i], names[i]);
    }

    // Rows go through the one-dimensional overload, so busosc enters row-major: bus1osc1 to
    // bus1osc4, then bus2osc1.
    template <size_t R, size_t C>
    void add (const juce::String (&ids)[R][C], const juce::String (&names)[R][C])
    {
        for (size_t r = 0; r < R; ++r)
            add (ids[r], names[r]);
    }

    // Returns a copy of the array. In debug builds the assertion fires when buildList added fewer
    // than count entries, for example 343 instead of 344.
    std::array<Entry, count> finish()
    {
        jassert (size == count);
        return entries;
    }

private:
    std::array<Entry, count> entries;
    int size = 0;
};

// panBeforeDepth: the host order puts the four pans ahead of the four plate depths.
std::array<Entry, count> buildList (bool panBeforeDepth)
{
    EntryList l;

    l.add (attack, attackName);
    l.add (decay, decayName);
    l.add (sustain, sustainName);
    l.add (release, releaseName);
    l.add (bsemi, bsemiName);
    l.add (spread, spreadName);
    l.add (finespread, finespreadName);
    l.add (microf, microfName);
    l.add (microg, microgName);
    l.add (fmfreq, fmfreqName);
    l.add (fmdepth, fmdepthName);
    l.add (velocity, velocityName);
    l.add (shape, shapeName);
    l.add (audiolevel, audiolevelName);
    l.add (busosc, busoscName);
    l.add (phaseoffset, phaseoffsetName);
    l.add (amoffset, amoffsetName);
    l.add (amgain, amgainName);
    l.add (amfreq, amfreqName);
    l.add (amnote, amnoteName);
    l.add (amshape, amshapeName);
    l.add (amdepth, amdepthName);
    l.add (aminitphase, aminitphaseName);
    l.add (grandrywet, grandrywetName);
    l.add (granwindow, granwindowName);
    l.add (grainlength, grainlengthName);
    l.add (pitchshift, pitchshiftName);
    l.add (pitchsemi, pitchsemiName);
    l.add (granfreq, granfreqName);
    l.add (grannote, grannoteName);
    l.add (feedback, feedbackName);
    l.add (granrand, granrandName);
    l.add (gransize, gransizeName);

    // Interleaved, giving pitchshift1, pitchsemi1, pitchshift2, and so on in both lists.
    for (int n = 0; n < 4; ++n)
    {
        l.add (pitchshiftbus[n], pitchshiftbusName[n]);
        l.add (pitchsemibus[n], pitchsemibusName[n]);
    }

    // With true the list runs pan1 to pan4 and then pdepth1 to pdepth4. With false the depths come
    // first, as they are declared. Both groups have four entries, so every other entry keeps the
    // same position in both lists.
    if (panBeforeDepth)
    {
        l.add (pan, panName);
        l.add (pdepth, pdepthName);
    }
    else
    {
        l.add (pdepth, pdepthName);
        l.add (pan, panName);
    }

    l.add (trim, trimName);
    l.add (decaymaster, decaymasterName);
    l.add (platedrywet, platedrywetName);
    l.add (transdrive, transdriveName);
    l.add (metalcuts, metalcutsName);
    l.add (platedecay, platedecayName);
    l.add (ampdrive, ampdriveName);

    // Gives filterfreq1, q1, filtdrywet1, then filter 2's three entries, then filter 3's.
    for (int n = 0; n < 3; ++n)
    {
        l.add (filterfreq[n], filterfreqName[n]);
        l.add (q[n], qName[n]);
        l.add (filtdrywet[n], filtdrywetName[n]);
    }

    l.add (hostsyncAM, hostsyncAMName);
    l.add (squareAM, squareAMName);
    l.add (gransemitone, gransemitoneName);
    l.add (hostsyncgran, hostsyncgranName);
    l.add (reverse, reverseName);
    l.add (filteron, filteronName);
    l.add (plateon, plateonName);
    l.add (quadouts, quadoutsName);
    l.add (mpemode, mpemodeName);

    l.add (lfophase, lfophaseName);
    l.add (lforate, lforateName);
    l.add (lfonote, lfonoteName);
    l.add (lfoshape, lfoshapeName);
    l.add (lfosync, lfosyncName);

    l.add (lfodepthr, lfodepthrName);
    l.add (adsrdepthr, adsrdepthrName);
    l.add (ammoddepthr, ammoddepthrName);
    l.add (granmoddepthr, granmoddepthrName);
    l.add (mididepthr, mididepthrName);

    return l.finish();
}
} // namespace

const std::array<Entry, count>& headerOrder()
{
    // A function-local static, built once on the first call with initialization synchronized by
    // the language. The returned reference stays valid for the rest of the program.
    static const auto list = buildList (false);
    return list;
}

const std::array<Entry, count>& layoutOrder()
{
    // Builds a second array, separate from the header-order one, with the pans before the depths.
    static const auto list = buildList (true);
    return list;
}
} // namespace ParameterIds

namespace StateIds
{
const std::array<juce::Identifier, count>& headerOrder()
{
    // The initializer names all 39 keys, so no slot is left default-constructed. The modrow keys
    // are in row order and stateType is last.
    static const std::array<juce::Identifier, count> keys {
        editorscale, oscviewtype, amquad, granquad, platesquad,
        filter1type, filter2type, filter3type,
        vcotype, chordtype, inversion, dropvoicing, modalkey, modalmode, voicing,
        microM1, microM2, microM3, microM4, microG, spreadmode,
        presettreeID, factorycategory, usercategory, catname, preset,
        presetname, typetag,
        modrow[0], modrow[1], modrow[2], modrow[3], modrow[4],
        modrow[5], modrow[6], modrow[7], modrow[8], modrow[9],
        stateType
    };
    return keys;
}
} // namespace StateIds
