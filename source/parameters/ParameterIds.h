#pragma once

// Identifiers and display names of the 344 automatable parameters, and the
// keys of the state tree. Every part of the plug-in names a parameter or a
// state key through these constants and through nothing else.
//
// ParameterIds
// ------------
// Each parameter has two juce::String constants: its identifier (the key used
// by the layout, the value-tree state, attachments, listeners and preset files)
// and its display name (the text the host shows; only the layout uses it).
//
// Naming: a constant is named after its identifier with the index digits
// removed; the display name carries the suffix "Name".
//     ParameterIds::attack       "attack"        ParameterIds::attackName       "Attack"
//     ParameterIds::hostsyncAM   "hostsyncAM"    ParameterIds::hostsyncAMName   "Host Sync AM"
// An indexed family is an array; index 0 is the family's first number:
//     buses, oscillators, filters (numbered from 1): element n - 1
//         bsemi[4], microf[4], audiolevel[4], gransize[4], pdepth[4], pan[4],
//         platedecay[4] ("plate{n}decay"), ampdrive[4] ("amp{n}drive"),
//         plateon[4] ("plate{n}on"), filterfreq[3], q[3], filtdrywet[3],
//         filteron[3] ("filter{n}on")
//     busosc[b - 1][o - 1]            "bus{b}osc{o}"
//     amoffset[n - 2]                 "amoffset2" to "amoffset4" (bus 1's phase
//                                     is the separate "phaseoffset")
//     pitchshiftbus[n - 1]            "pitchshift1" to "pitchshift4" (the plain
//     pitchsemibus[n - 1]             "pitchsemi1" to "pitchsemi4"   pitchshift and
//                                     pitchsemi are the macro-page controls)
//     LFOs and MIDI sources (numbered from 0): element k
//         lfophase[8], lforate[8], lfonote[8], lfoshape[8], lfosync[8]
//     modulation rows (numbered from 1): element r - 1
//         adsrdepthr[10], ammoddepthr[10], granmoddepthr[10]
//         lfodepthr[r - 1][k]         "lfodepthr{r}_{k}"
//         mididepthr[r - 1][k]        "mididepthr{r}_{k}"
// and the names alike: bsemiName[4], busoscName[4][4], lfodepthrName[10][8] ...
//
// headerOrder() lists all 344 {id, name} pairs in header order; layoutOrder()
// lists them in the order the host sees them, which is the header order except
// that "pan1" to "pan4" come before "pdepth1" to "pdepth4".
//
// StateIds
// --------
// The 39 juce::Identifier keys: the root settings of the state tree, the node
// types and keys of the preset catalogue and the state type. Named exactly as
// their text ("microM1", "microG", "presettreeID"), except modrow[r - 1] for
// "modrow{r}" and stateType for "APVTSOrvanapluginin".
//
// Matching is exact and case-sensitive everywhere: ParameterIds::microg
// ("microg") and StateIds::microG ("microG") are different keys.

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace ParameterIds
{
inline constexpr int count = 344;

struct Entry
{
    juce::String id;
    juce::String name;
};

// All parameters in header order.
const std::array<Entry, count>& headerOrder();

// All parameters in layout order (the host's parameter order).
const std::array<Entry, count>& layoutOrder();

// Envelope
inline const juce::String attack { "attack" }, attackName { "Attack" };
inline const juce::String decay { "decay" }, decayName { "Decay" };
inline const juce::String sustain { "sustain" }, sustainName { "Sustain" };
inline const juce::String release { "release" }, releaseName { "Release" };

// Oscillators
inline const juce::String bsemi[4] { "bsemi1", "bsemi2", "bsemi3", "bsemi4" };
inline const juce::String bsemiName[4] { "Bsemi1", "Bsemi2", "Bsemi3", "Bsemi4" };
inline const juce::String spread { "spread" }, spreadName { "Spread" };
inline const juce::String finespread { "finespread" }, finespreadName { "Fine Spread" };
inline const juce::String microf[4] { "microf1", "microf2", "microf3", "microf4" };
inline const juce::String microfName[4] { "MicroF1", "MicroF2", "MicroF3", "MicroF4" };
inline const juce::String microg { "microg" }, microgName { "MicroG" };
inline const juce::String fmfreq { "fmfreq" }, fmfreqName { "FM Freq" };
inline const juce::String fmdepth { "fmdepth" }, fmdepthName { "FM Depth" };
inline const juce::String velocity { "velocity" }, velocityName { "Velocity" };
inline const juce::String shape { "shape" }, shapeName { "Shape" };

// Mixer: audio input level per bus, oscillator-to-bus routing
inline const juce::String audiolevel[4] { "audiolevel1", "audiolevel2", "audiolevel3", "audiolevel4" };
inline const juce::String audiolevelName[4] { "Audio Bus 1", "Audio Bus 2", "Audio Bus 3", "Audio Bus 4" };
inline const juce::String busosc[4][4] {
    { "bus1osc1", "bus1osc2", "bus1osc3", "bus1osc4" },
    { "bus2osc1", "bus2osc2", "bus2osc3", "bus2osc4" },
    { "bus3osc1", "bus3osc2", "bus3osc3", "bus3osc4" },
    { "bus4osc1", "bus4osc2", "bus4osc3", "bus4osc4" },
};
inline const juce::String busoscName[4][4] {
    { "Bus1Osc1", "Bus1Osc2", "Bus1Osc3", "Bus1Osc4" },
    { "Bus2Osc1", "Bus2Osc2", "Bus2Osc3", "Bus2Osc4" },
    { "Bus3Osc1", "Bus3Osc2", "Bus3Osc3", "Bus3Osc4" },
    { "Bus4Osc1", "Bus4Osc2", "Bus4Osc3", "Bus4Osc4" },
};

// AM
inline const juce::String phaseoffset { "phaseoffset" }, phaseoffsetName { "Phase Offset" };
inline const juce::String amoffset[3] { "amoffset2", "amoffset3", "amoffset4" };
inline const juce::String amoffsetName[3] { "AMoffset2", "AMoffset3", "AMoffset4" };
inline const juce::String amgain { "amgain" }, amgainName { "AM Gain" };
inline const juce::String amfreq { "amfreq" }, amfreqName { "AM Freq" };
inline const juce::String amnote { "amnote" }, amnoteName { "AMnote" };
inline const juce::String amshape { "amshape" }, amshapeName { "AM Shape" };
inline const juce::String amdepth { "amdepth" }, amdepthName { "AM Depth" };
inline const juce::String aminitphase { "aminitphase" }, aminitphaseName { "AM Init phase" };

// Granular
inline const juce::String grandrywet { "grandrywet" }, grandrywetName { "Gran DryWet" };
inline const juce::String granwindow { "granwindow" }, granwindowName { "Gran Window" };
inline const juce::String grainlength { "grainlength" }, grainlengthName { "Grain Length" };
inline const juce::String pitchshift { "pitchshift" }, pitchshiftName { "Pitch Shift" };
inline const juce::String pitchsemi { "pitchsemi" }, pitchsemiName { "Pitch Semi" };
inline const juce::String granfreq { "granfreq" }, granfreqName { "GranFreq" };
inline const juce::String grannote { "grannote" }, grannoteName { "GranNote" };
inline const juce::String feedback { "feedback" }, feedbackName { "Feedback" };
inline const juce::String granrand { "granrand" }, granrandName { "Gran Rand" };
inline const juce::String gransize[4] { "gransize1", "gransize2", "gransize3", "gransize4" };
inline const juce::String gransizeName[4] { "Grain Size 1", "Grain Size 2", "Grain Size 3", "Grain Size 4" };
inline const juce::String pitchshiftbus[4] { "pitchshift1", "pitchshift2", "pitchshift3", "pitchshift4" };
inline const juce::String pitchshiftbusName[4] { "Pitch Shift 1", "Pitch Shift 2", "Pitch Shift 3", "Pitch Shift 4" };
inline const juce::String pitchsemibus[4] { "pitchsemi1", "pitchsemi2", "pitchsemi3", "pitchsemi4" };
inline const juce::String pitchsemibusName[4] { "Pitch Semi 1", "Pitch Semi 2", "Pitch Semi 3", "Pitch Semi 4" };

// Output, plates and drive
inline const juce::String pdepth[4] { "pdepth1", "pdepth2", "pdepth3", "pdepth4" };
inline const juce::String pdepthName[4] { "Plate Depth 1", "Plate Depth 2", "Plate Depth 3", "Plate Depth 4" };
inline const juce::String pan[4] { "pan1", "pan2", "pan3", "pan4" };
inline const juce::String panName[4] { "Pan1", "Pan2", "Pan3", "Pan4" };
inline const juce::String trim { "trim" }, trimName { "Trim" };
inline const juce::String decaymaster { "decaymaster" }, decaymasterName { "Decay Master" };
inline const juce::String platedrywet { "platedrywet" }, platedrywetName { "Plate Dry Wet" };
inline const juce::String transdrive { "transdrive" }, transdriveName { "Trans Drive" };
inline const juce::String metalcuts { "metalcuts" }, metalcutsName { "Metal Cuts" };
inline const juce::String platedecay[4] { "plate1decay", "plate2decay", "plate3decay", "plate4decay" };
inline const juce::String platedecayName[4] { "Plate 1 Decay", "Plate 2 Decay", "Plate 3 Decay", "Plate 4 Decay" };
inline const juce::String ampdrive[4] { "amp1drive", "amp2drive", "amp3drive", "amp4drive" };
inline const juce::String ampdriveName[4] { "Amp 1 Drive", "Amp 2 Drive", "Amp 3 Drive", "Amp 4 Drive" };

// Filters
inline const juce::String filterfreq[3] { "filterfreq1", "filterfreq2", "filterfreq3" };
inline const juce::String filterfreqName[3] { "Filter Freq 1", "Filter Freq 2", "Filter Freq 3" };
inline const juce::String q[3] { "q1", "q2", "q3" };
inline const juce::String qName[3] { "Q 1", "Q 2", "Q 3" };
inline const juce::String filtdrywet[3] { "filtdrywet1", "filtdrywet2", "filtdrywet3" };
inline const juce::String filtdrywetName[3] { "Filter Dry Wet 1", "Filter Dry Wet 2", "Filter Dry Wet 3" };

// Switches
inline const juce::String hostsyncAM { "hostsyncAM" }, hostsyncAMName { "Host Sync AM" };
inline const juce::String squareAM { "squareAM" }, squareAMName { "Square AM" };
inline const juce::String gransemitone { "gransemitone" }, gransemitoneName { "Gran Semitone" };
inline const juce::String hostsyncgran { "hostsyncgran" }, hostsyncgranName { "Host Sync Gran" };
inline const juce::String reverse { "reverse" }, reverseName { "Reverse" };
inline const juce::String filteron[3] { "filter1on", "filter2on", "filter3on" };
inline const juce::String filteronName[3] { "Filter 1 On", "Filter 2 On", "Filter 3 On" };
inline const juce::String plateon[4] { "plate1on", "plate2on", "plate3on", "plate4on" };
inline const juce::String plateonName[4] { "Plate1 On", "Plate2 On", "Plate3 On", "Plate4 On" };
inline const juce::String quadouts { "quadouts" }, quadoutsName { "Quad Output" };
inline const juce::String mpemode { "mpemode" }, mpemodeName { "MPE mode" };

// LFOs
inline const juce::String lfophase[8] { "lfophase0", "lfophase1", "lfophase2", "lfophase3", "lfophase4", "lfophase5", "lfophase6", "lfophase7" };
inline const juce::String lfophaseName[8] { "LFO Phase 0", "LFO Phase 1", "LFO Phase 2", "LFO Phase 3", "LFO Phase 4", "LFO Phase 5", "LFO Phase 6", "LFO Phase 7" };
inline const juce::String lforate[8] { "lforate0", "lforate1", "lforate2", "lforate3", "lforate4", "lforate5", "lforate6", "lforate7" };
inline const juce::String lforateName[8] { "LFO Rate 0", "LFO Rate 1", "LFO Rate 2", "LFO Rate 3", "LFO Rate 4", "LFO Rate 5", "LFO Rate 6", "LFO Rate 7" };
inline const juce::String lfonote[8] { "lfonote0", "lfonote1", "lfonote2", "lfonote3", "lfonote4", "lfonote5", "lfonote6", "lfonote7" };
inline const juce::String lfonoteName[8] { "LFO Note 0", "LFO Note 1", "LFO Note 2", "LFO Note 3", "LFO Note 4", "LFO Note 5", "LFO Note 6", "LFO Note 7" };
inline const juce::String lfoshape[8] { "lfoshape0", "lfoshape1", "lfoshape2", "lfoshape3", "lfoshape4", "lfoshape5", "lfoshape6", "lfoshape7" };
inline const juce::String lfoshapeName[8] { "LFO Shape 0", "LFO Shape 1", "LFO Shape 2", "LFO Shape 3", "LFO Shape 4", "LFO Shape 5", "LFO Shape 6", "LFO Shape 7" };
inline const juce::String lfosync[8] { "lfosync0", "lfosync1", "lfosync2", "lfosync3", "lfosync4", "lfosync5", "lfosync6", "lfosync7" };
inline const juce::String lfosyncName[8] { "LFO Sync 0", "LFO Sync 1", "LFO Sync 2", "LFO Sync 3", "LFO Sync 4", "LFO Sync 5", "LFO Sync 6", "LFO Sync 7" };

// Modulation matrix depths
inline const juce::String lfodepthr[10][8] {
    { "lfodepthr1_0", "lfodepthr1_1", "lfodepthr1_2", "lfodepthr1_3", "lfodepthr1_4", "lfodepthr1_5", "lfodepthr1_6", "lfodepthr1_7" },
    { "lfodepthr2_0", "lfodepthr2_1", "lfodepthr2_2", "lfodepthr2_3", "lfodepthr2_4", "lfodepthr2_5", "lfodepthr2_6", "lfodepthr2_7" },
    { "lfodepthr3_0", "lfodepthr3_1", "lfodepthr3_2", "lfodepthr3_3", "lfodepthr3_4", "lfodepthr3_5", "lfodepthr3_6", "lfodepthr3_7" },
    { "lfodepthr4_0", "lfodepthr4_1", "lfodepthr4_2", "lfodepthr4_3", "lfodepthr4_4", "lfodepthr4_5", "lfodepthr4_6", "lfodepthr4_7" },
    { "lfodepthr5_0", "lfodepthr5_1", "lfodepthr5_2", "lfodepthr5_3", "lfodepthr5_4", "lfodepthr5_5", "lfodepthr5_6", "lfodepthr5_7" },
    { "lfodepthr6_0", "lfodepthr6_1", "lfodepthr6_2", "lfodepthr6_3", "lfodepthr6_4", "lfodepthr6_5", "lfodepthr6_6", "lfodepthr6_7" },
    { "lfodepthr7_0", "lfodepthr7_1", "lfodepthr7_2", "lfodepthr7_3", "lfodepthr7_4", "lfodepthr7_5", "lfodepthr7_6", "lfodepthr7_7" },
    { "lfodepthr8_0", "lfodepthr8_1", "lfodepthr8_2", "lfodepthr8_3", "lfodepthr8_4", "lfodepthr8_5", "lfodepthr8_6", "lfodepthr8_7" },
    { "lfodepthr9_0", "lfodepthr9_1", "lfodepthr9_2", "lfodepthr9_3", "lfodepthr9_4", "lfodepthr9_5", "lfodepthr9_6", "lfodepthr9_7" },
    { "lfodepthr10_0", "lfodepthr10_1", "lfodepthr10_2", "lfodepthr10_3", "lfodepthr10_4", "lfodepthr10_5", "lfodepthr10_6", "lfodepthr10_7" },
};
inline const juce::String lfodepthrName[10][8] {
    { "LFO Depth R1_0", "LFO Depth R1_1", "LFO Depth R1_2", "LFO Depth R1_3", "LFO Depth R1_4", "LFO Depth R1_5", "LFO Depth R1_6", "LFO Depth R1_7" },
    { "LFO Depth R2_0", "LFO Depth R2_1", "LFO Depth R2_2", "LFO Depth R2_3", "LFO Depth R2_4", "LFO Depth R2_5", "LFO Depth R2_6", "LFO Depth R2_7" },
    { "LFO Depth R3_0", "LFO Depth R3_1", "LFO Depth R3_2", "LFO Depth R3_3", "LFO Depth R3_4", "LFO Depth R3_5", "LFO Depth R3_6", "LFO Depth R3_7" },
    { "LFO Depth R4_0", "LFO Depth R4_1", "LFO Depth R4_2", "LFO Depth R4_3", "LFO Depth R4_4", "LFO Depth R4_5", "LFO Depth R4_6", "LFO Depth R4_7" },
    { "LFO Depth R5_0", "LFO Depth R5_1", "LFO Depth R5_2", "LFO Depth R5_3", "LFO Depth R5_4", "LFO Depth R5_5", "LFO Depth R5_6", "LFO Depth R5_7" },
    { "LFO Depth R6_0", "LFO Depth R6_1", "LFO Depth R6_2", "LFO Depth R6_3", "LFO Depth R6_4", "LFO Depth R6_5", "LFO Depth R6_6", "LFO Depth R6_7" },
    { "LFO Depth R7_0", "LFO Depth R7_1", "LFO Depth R7_2", "LFO Depth R7_3", "LFO Depth R7_4", "LFO Depth R7_5", "LFO Depth R7_6", "LFO Depth R7_7" },
    { "LFO Depth R8_0", "LFO Depth R8_1", "LFO Depth R8_2", "LFO Depth R8_3", "LFO Depth R8_4", "LFO Depth R8_5", "LFO Depth R8_6", "LFO Depth R8_7" },
    { "LFO Depth R9_0", "LFO Depth R9_1", "LFO Depth R9_2", "LFO Depth R9_3", "LFO Depth R9_4", "LFO Depth R9_5", "LFO Depth R9_6", "LFO Depth R9_7" },
    { "LFO Depth R10_0", "LFO Depth R10_1", "LFO Depth R10_2", "LFO Depth R10_3", "LFO Depth R10_4", "LFO Depth R10_5", "LFO Depth R10_6", "LFO Depth R10_7" },
};
inline const juce::String adsrdepthr[10] { "adsrdepthr1", "adsrdepthr2", "adsrdepthr3", "adsrdepthr4", "adsrdepthr5", "adsrdepthr6", "adsrdepthr7", "adsrdepthr8", "adsrdepthr9", "adsrdepthr10" };
inline const juce::String adsrdepthrName[10] { "ADSR Depth R1", "ADSR Depth R2", "ADSR Depth R3", "ADSR Depth R4", "ADSR Depth R5", "ADSR Depth R6", "ADSR Depth R7", "ADSR Depth R8", "ADSR Depth R9", "ADSR Depth R10" };
inline const juce::String ammoddepthr[10] { "ammoddepthr1", "ammoddepthr2", "ammoddepthr3", "ammoddepthr4", "ammoddepthr5", "ammoddepthr6", "ammoddepthr7", "ammoddepthr8", "ammoddepthr9", "ammoddepthr10" };
inline const juce::String ammoddepthrName[10] { "AM Mod Depth R1", "AM Mod Depth R2", "AM Mod Depth R3", "AM Mod Depth R4", "AM Mod Depth R5", "AM Mod Depth R6", "AM Mod Depth R7", "AM Mod Depth R8", "AM Mod Depth R9", "AM Mod Depth R10" };
inline const juce::String granmoddepthr[10] { "granmoddepthr1", "granmoddepthr2", "granmoddepthr3", "granmoddepthr4", "granmoddepthr5", "granmoddepthr6", "granmoddepthr7", "granmoddepthr8", "granmoddepthr9", "granmoddepthr10" };
inline const juce::String granmoddepthrName[10] { "Gran Mod Depth R1", "Gran Mod Depth R2", "Gran Mod Depth R3", "Gran Mod Depth R4", "Gran Mod Depth R5", "Gran Mod Depth R6", "Gran Mod Depth R7", "Gran Mod Depth R8", "Gran Mod Depth R9", "Gran Mod Depth R10" };
inline const juce::String mididepthr[10][8] {
    { "mididepthr1_0", "mididepthr1_1", "mididepthr1_2", "mididepthr1_3", "mididepthr1_4", "mididepthr1_5", "mididepthr1_6", "mididepthr1_7" },
    { "mididepthr2_0", "mididepthr2_1", "mididepthr2_2", "mididepthr2_3", "mididepthr2_4", "mididepthr2_5", "mididepthr2_6", "mididepthr2_7" },
    { "mididepthr3_0", "mididepthr3_1", "mididepthr3_2", "mididepthr3_3", "mididepthr3_4", "mididepthr3_5", "mididepthr3_6", "mididepthr3_7" },
    { "mididepthr4_0", "mididepthr4_1", "mididepthr4_2", "mididepthr4_3", "mididepthr4_4", "mididepthr4_5", "mididepthr4_6", "mididepthr4_7" },
    { "mididepthr5_0", "mididepthr5_1", "mididepthr5_2", "mididepthr5_3", "mididepthr5_4", "mididepthr5_5", "mididepthr5_6", "mididepthr5_7" },
    { "mididepthr6_0", "mididepthr6_1", "mididepthr6_2", "mididepthr6_3", "mididepthr6_4", "mididepthr6_5", "mididepthr6_6", "mididepthr6_7" },
    { "mididepthr7_0", "mididepthr7_1", "mididepthr7_2", "mididepthr7_3", "mididepthr7_4", "mididepthr7_5", "mididepthr7_6", "mididepthr7_7" },
    { "mididepthr8_0", "mididepthr8_1", "mididepthr8_2", "mididepthr8_3", "mididepthr8_4", "mididepthr8_5", "mididepthr8_6", "mididepthr8_7" },
    { "mididepthr9_0", "mididepthr9_1", "mididepthr9_2", "mididepthr9_3", "mididepthr9_4", "mididepthr9_5", "mididepthr9_6", "mididepthr9_7" },
    { "mididepthr10_0", "mididepthr10_1", "mididepthr10_2", "mididepthr10_3", "mididepthr10_4", "mididepthr10_5", "mididepthr10_6", "mididepthr10_7" },
};
inline const juce::String mididepthrName[10][8] {
    { "MIDI Depth R1_0", "MIDI Depth R1_1", "MIDI Depth R1_2", "MIDI Depth R1_3", "MIDI Depth R1_4", "MIDI Depth R1_5", "MIDI Depth R1_6", "MIDI Depth R1_7" },
    { "MIDI Depth R2_0", "MIDI Depth R2_1", "MIDI Depth R2_2", "MIDI Depth R2_3", "MIDI Depth R2_4", "MIDI Depth R2_5", "MIDI Depth R2_6", "MIDI Depth R2_7" },
    { "MIDI Depth R3_0", "MIDI Depth R3_1", "MIDI Depth R3_2", "MIDI Depth R3_3", "MIDI Depth R3_4", "MIDI Depth R3_5", "MIDI Depth R3_6", "MIDI Depth R3_7" },
    { "MIDI Depth R4_0", "MIDI Depth R4_1", "MIDI Depth R4_2", "MIDI Depth R4_3", "MIDI Depth R4_4", "MIDI Depth R4_5", "MIDI Depth R4_6", "MIDI Depth R4_7" },
    { "MIDI Depth R5_0", "MIDI Depth R5_1", "MIDI Depth R5_2", "MIDI Depth R5_3", "MIDI Depth R5_4", "MIDI Depth R5_5", "MIDI Depth R5_6", "MIDI Depth R5_7" },
    { "MIDI Depth R6_0", "MIDI Depth R6_1", "MIDI Depth R6_2", "MIDI Depth R6_3", "MIDI Depth R6_4", "MIDI Depth R6_5", "MIDI Depth R6_6", "MIDI Depth R6_7" },
    { "MIDI Depth R7_0", "MIDI Depth R7_1", "MIDI Depth R7_2", "MIDI Depth R7_3", "MIDI Depth R7_4", "MIDI Depth R7_5", "MIDI Depth R7_6", "MIDI Depth R7_7" },
    { "MIDI Depth R8_0", "MIDI Depth R8_1", "MIDI Depth R8_2", "MIDI Depth R8_3", "MIDI Depth R8_4", "MIDI Depth R8_5", "MIDI Depth R8_6", "MIDI Depth R8_7" },
    { "MIDI Depth R9_0", "MIDI Depth R9_1", "MIDI Depth R9_2", "MIDI Depth R9_3", "MIDI Depth R9_4", "MIDI Depth R9_5", "MIDI Depth R9_6", "MIDI Depth R9_7" },
    { "MIDI Depth R10_0", "MIDI Depth R10_1", "MIDI Depth R10_2", "MIDI Depth R10_3", "MIDI Depth R10_4", "MIDI Depth R10_5", "MIDI Depth R10_6", "MIDI Depth R10_7" },
};
} // namespace ParameterIds

namespace StateIds
{
inline constexpr int count = 39;

// Root settings
inline const juce::Identifier editorscale { "editorscale" };
inline const juce::Identifier oscviewtype { "oscviewtype" };
inline const juce::Identifier amquad { "amquad" };
inline const juce::Identifier granquad { "granquad" };
inline const juce::Identifier platesquad { "platesquad" };
inline const juce::Identifier filter1type { "filter1type" };
inline const juce::Identifier filter2type { "filter2type" };
inline const juce::Identifier filter3type { "filter3type" };
inline const juce::Identifier vcotype { "vcotype" };
inline const juce::Identifier chordtype { "chordtype" };
inline const juce::Identifier inversion { "inversion" };
inline const juce::Identifier dropvoicing { "dropvoicing" };
inline const juce::Identifier modalkey { "modalkey" };
inline const juce::Identifier modalmode { "modalmode" };
inline const juce::Identifier voicing { "voicing" };
inline const juce::Identifier microM1 { "microM1" };
inline const juce::Identifier microM2 { "microM2" };
inline const juce::Identifier microM3 { "microM3" };
inline const juce::Identifier microM4 { "microM4" };
inline const juce::Identifier microG { "microG" };
inline const juce::Identifier spreadmode { "spreadmode" };

// Preset catalogue tree (not part of the saved state)
inline const juce::Identifier presettreeID { "presettreeID" };
inline const juce::Identifier factorycategory { "factorycategory" };
inline const juce::Identifier usercategory { "usercategory" };
inline const juce::Identifier catname { "catname" };
inline const juce::Identifier preset { "preset" };

// Current preset (root settings, also properties of catalogue preset nodes)
inline const juce::Identifier presetname { "presetname" };
inline const juce::Identifier typetag { "typetag" };

// Modulation-matrix row targets: modrow[r - 1] is "modrow{r}"
inline const juce::Identifier modrow[10] { "modrow1", "modrow2", "modrow3", "modrow4", "modrow5",
                                           "modrow6", "modrow7", "modrow8", "modrow9", "modrow10" };

// Type of the state tree's root and tag of every saved state and preset file
inline const juce::Identifier stateType { "APVTSOrvanapluginin" };

// "presetname" of a fresh instance
inline const juce::String defaultPresetName { "A Default Instrument" };

// Convenience views for loops (no further keys): filter n's type key and
// oscillator n's cents-range key at element n - 1.
inline constexpr const juce::Identifier* filterTypeKeys[3] { &filter1type, &filter2type, &filter3type };
inline constexpr const juce::Identifier* microMKeys[4] { &microM1, &microM2, &microM3, &microM4 };

// All 39 keys in their table order, the state type last.
const std::array<juce::Identifier, count>& headerOrder();
} // namespace StateIds
