/*
 * Fills a ParameterCache by looking up each parameter's identifier in the value-tree state, and
 * writes the default root settings. A Binder holds the state and is called once per member or
 * member array. The array overloads walk their elements and end in the single-member overload,
 * which stores the pointer from getRawParameterValue. The state must already hold every parameter
 * when bindParameterCache runs.
 */
#include "parameters/ParameterCacheBinding.h"

#include "parameters/ParameterIds.h"

namespace orvana
{
namespace
{
class Binder
{
public:
    explicit Binder (juce::AudioProcessorValueTreeState& s) : state (s) {}

    void operator() (ParameterCache::Value& member, const juce::String& id) const
    {
        // Each member is found by identifier alone, so the order of the bind calls does not change
        // any pointer. An identifier absent from the state yields null, which only the debug
        // assertion stops.
        member = state.getRawParameterValue (id);
        jassert (member != nullptr);
    }

    // Members and identifiers must have the same length N, or no overload matches and the call
    // does not compile. Element i of the members gets element i of the identifiers.
    template <size_t N>
    void operator() (ParameterCache::Value (&members)[N], const juce::String (&ids)[N]) const
    {
        for (size_t i = 0; i < N; ++i)
            (*this) (members[i], ids[i]);
    }

    // Goes row by row into the one-dimensional overload, so members[r][c] is bound to ids[r][c].
    // For example, busosc gives 16 lookups and lfodepthr gives 80.
    template <size_t R, size_t C>
    void operator() (ParameterCache::Value (&members)[R][C], const juce::String (&ids)[R][C]) const
    {
        for (size_t r = 0; r < R; ++r)
            (*this) (members[r], ids[r]);
    }

private:
    juce::AudioProcessorValueTreeState& state;
};
} // namespace

void bindParameterCache (ParameterCache& c, juce::AudioProcessorValueTreeState& state)
{
    namespace id = ParameterIds;
    const Binder bind { state };

    bind (c.attack, id::attack);
    bind (c.decay, id::decay);
    bind (c.sustain, id::sustain);
    bind (c.release, id::release);
    bind (c.bsemi, id::bsemi);
    bind (c.spread, id::spread);
    bind (c.finespread, id::finespread);
    bind (c.microf, id::microf);
    bind (c.microg, id::microg);
    bind (c.fmfreq, id::fmfreq);
    bind (c.fmdepth, id::fmdepth);
    bind (c.velocity, id::velocity);
    bind (c.shape, id::shape);
    bind (c.audiolevel, id::audiolevel);
    bind (c.busosc, id::busosc);
    bind (c.phaseoffset, id::phaseoffset);
    bind (c.amoffset, id::amoffset);
    bind (c.amgain, id::amgain);
    bind (c.amfreq, id::amfreq);
    bind (c.amnote, id::amnote);
    bind (c.amshape, id::amshape);
    bind (c.amdepth, id::amdepth);
    bind (c.aminitphase, id::aminitphase);
    bind (c.grandrywet, id::grandrywet);
    bind (c.granwindow, id::granwindow);
    bind (c.grainlength, id::grainlength);
    bind (c.pitchshift, id::pitchshift);
    bind (c.pitchsemi, id::pitchsemi);
    bind (c.granfreq, id::granfreq);
    bind (c.grannote, id::grannote);
    bind (c.feedback, id::feedback);
    bind (c.granrand, id::granrand);
    bind (c.gransize, id::gransize);

    // Interleaved to follow the layout order pitchshift1, pitchsemi1, pitchshift2, and so on.
    // Binding each array whole would give the same pointers.
    for (int n = 0; n < 4; ++n)
    {
        bind (c.pitchshiftbus[n], id::pitchshiftbus[n]);
        bind (c.pitchsemibus[n], id::pitchsemibus[n]);
    }

    // Pans come before plate depths, as in layoutOrder.
    bind (c.pan, id::pan);
    bind (c.pdepth, id::pdepth);
    bind (c.trim, id::trim);
    bind (c.decaymaster, id::decaymaster);
    bind (c.platedrywet, id::platedrywet);
    bind (c.transdrive, id::transdrive);
    bind (c.metalcuts, id::metalcuts);
    bind (c.platedecay, id::platedecay);
    bind (c.ampdrive, id::ampdrive);

    for (int n = 0; n < 3; ++n)
    {
        bind (c.filterfreq[n], id::filterfreq[n]);
        bind (c.q[n], id::q[n]);
        bind (c.filtdrywet[n], id::filtdrywet[n]);
    }

    bind (c.hostsyncAM, id::hostsyncAM);
    bind (c.squareAM, id::squareAM);
    bind (c.gransemitone, id::gransemitone);
    bind (c.hostsyncgran, id::hostsyncgran);
    bind (c.reverse, id::reverse);
    bind (c.filteron, id::filteron);
    bind (c.plateon, id::plateon);
    bind (c.quadouts, id::quadouts);
    bind (c.mpemode, id::mpemode);

    bind (c.lfophase, id::lfophase);
    bind (c.lforate, id::lforate);
    bind (c.lfonote, id::lfonote);
    bind (c.lfoshape, id::lfoshape);
    bind (c.lfosync, id::lfosync);

    bind (c.lfodepthr, id::lfodepthr);
    bind (c.adsrdepthr, id::adsrdepthr);
    bind (c.ammoddepthr, id::ammoddepthr);
    bind (c.granmoddepthr, id::granmoddepthr);
    bind (c.mididepthr, id::mididepthr);
}

// Every write passes a null undo manager, so none can be undone. setProperty replaces a key
// already on the root, so calling this again resets these 33 settings.
void writeDefaultSettings (juce::ValueTree& root)
{
    // Stores the value as an int property. editorscale, presetname and typetag are written
    // directly because they are a double and strings.
    auto setInt = [&root] (const juce::Identifier& key, int value) { root.setProperty (key, value, nullptr); };

    root.setProperty (StateIds::editorscale, 1.0, nullptr);
    setInt (StateIds::oscviewtype, 0);
    setInt (StateIds::amquad, 0);
    setInt (StateIds::granquad, 0);
    setInt (StateIds::platesquad, 0);
    setInt (StateIds::filter1type, 1);
    setInt (StateIds::filter2type, 2);
    setInt (StateIds::filter3type, 3);
    setInt (StateIds::vcotype, 0);
    setInt (StateIds::chordtype, 1);
    setInt (StateIds::inversion, 1);
    setInt (StateIds::dropvoicing, 1);
    setInt (StateIds::modalkey, 1);
    setInt (StateIds::modalmode, 2);
    setInt (StateIds::voicing, 1);
    setInt (StateIds::microM1, 1);
    setInt (StateIds::microM2, 1);
    setInt (StateIds::microM3, 1);
    setInt (StateIds::microM4, 1);
    setInt (StateIds::microG, 1);
    setInt (StateIds::spreadmode, 1);
    root.setProperty (StateIds::presetname, StateIds::defaultPresetName, nullptr);
    root.setProperty (StateIds::typetag, juce::String ("Default"), nullptr);

    // All ten modrow keys start at the same value, 0.
    for (const auto& row : StateIds::modrow)
        setInt (row, 0);
}
} // namespace orvana
