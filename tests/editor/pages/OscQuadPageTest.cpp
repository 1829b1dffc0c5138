// The oscillator quad page: which controls each VCO type shows, the combos and
// the settings they write (the chord list with its sub-menus, ids outside a
// list), what the engine plays with what they write, and the spread diagram.

#include <gtest/gtest.h>

#include "editor/pages/Vx_Osc_Quad.h"
#include "editor/pages/PageTestSupport.h"
#include "editor/window/EditorTestSupport.h"
#include "support/Artefacts.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace orvana::test;
using orvana::editor::pitchModes::ControlSet;
namespace layout = orvana::editor::layout;

namespace
{
using QuadFixture = PageFixture<Vx_Osc_Quad>;

int rootInt (QuadFixture& f, const juce::Identifier& key) { return (int) f.root().getProperty (key); }

// Every control of the page with the set it belongs to.
std::vector<std::pair<juce::Component*, ControlSet>> controlsOf (Vx_Osc_Quad& p)
{
    std::vector<std::pair<juce::Component*, ControlSet>> controls;
    for (auto& knob : p.semitoneKnobs)
        controls.emplace_back (&knob, ControlSet::semitones);
    controls.emplace_back (&p.combos[Vx_Osc_Quad::chordTypeCombo], ControlSet::chordType);
    controls.emplace_back (&p.combos[Vx_Osc_Quad::inversionCombo], ControlSet::inversionAndDrop);
    controls.emplace_back (&p.combos[Vx_Osc_Quad::dropVoicingCombo], ControlSet::inversionAndDrop);
    for (int c : { Vx_Osc_Quad::keyCombo, Vx_Osc_Quad::modeCombo, Vx_Osc_Quad::voicingCombo })
        controls.emplace_back (&p.combos[(size_t) c], ControlSet::modal);
    for (int c = Vx_Osc_Quad::centsRange1Combo; c <= Vx_Osc_Quad::globalCentsRangeCombo; ++c)
        controls.emplace_back (&p.combos[(size_t) c], ControlSet::free);
    for (auto& slider : p.centsSliders)
        controls.emplace_back (&slider, ControlSet::free);
    controls.emplace_back (&p.combos[Vx_Osc_Quad::spreadModeCombo], ControlSet::flex);
    controls.emplace_back (&p.spreadKnob, ControlSet::flex);
    controls.emplace_back (&p.fineSpreadKnob, ControlSet::flex);
    return controls;
}

// A combo's items: (sub-menu caption or "", id, text) in menu order.
struct MenuEntry
{
    juce::String group;
    int id;
    juce::String text;
};

std::vector<MenuEntry> entriesOf (juce::ComboBox& combo)
{
    std::vector<MenuEntry> entries;
    for (juce::PopupMenu::MenuItemIterator top (*combo.getRootMenu()); top.next();)
    {
        const auto& item = top.getItem();
        if (item.subMenu == nullptr)
        {
            entries.push_back ({ {}, item.itemID, item.text });
            continue;
        }
        for (juce::PopupMenu::MenuItemIterator inner (*item.subMenu); inner.next();)
            entries.push_back ({ item.text, inner.getItem().itemID, inner.getItem().text });
    }
    return entries;
}

// A choice made in the combo's menu: the menu selects the item's id with an
// asynchronous notification, as it does for a user's click.
void choose (juce::ComboBox& combo, int id)
{
    combo.setSelectedId (id, juce::sendNotificationAsync);
    dispatchPendingMessages();
}
} // namespace

TEST (OscQuadPage, VisibleControlsFollowTheVcoType)
{
    QuadFixture f (layout::oscQuad::bounds);
    auto& p = f.page;
    const auto controls = controlsOf (p);

    // Before the first setVcoType every control is visible.
    for (const auto& [control, set] : controls)
        EXPECT_TRUE (control->isVisible());

    // The Part's table: sets against BASIC, CHORD, MODAL, FREE, FLEX.
    struct Row { ControlSet set; bool shown[5]; };
    const Row table[] {
        { ControlSet::semitones, { true, false, false, false, false } },
        { ControlSet::chordType, { false, true, false, false, false } },
        { ControlSet::inversionAndDrop, { false, true, true, false, false } },
        { ControlSet::modal, { false, false, true, false, false } },
        { ControlSet::free, { false, false, false, true, false } },
        { ControlSet::flex, { false, false, false, false, true } },
    };
    for (int type : { 2, 0, 4, 1, 3 })
    {
        SCOPED_TRACE ("vcotype " + juce::String (type));
        p.setVcoType (type);
        EXPECT_EQ (p.getVcoType(), type);
        for (const auto& row : table)
        {
            EXPECT_EQ (orvana::editor::pitchModes::isShown (row.set, type), row.shown[type]);
            for (const auto& [control, set] : controls)
                if (set == row.set)
                {
                    EXPECT_EQ (control->isVisible(), row.shown[type]) << (int) set;
                }
        }
    }

    // A type outside 0..4 is stored and leaves the visible set (FREE's) as it was.
    p.setVcoType (7);
    EXPECT_EQ (p.getVcoType(), 7);
    for (const auto& [control, set] : controls)
        EXPECT_EQ (control->isVisible(), set == ControlSet::free);
}

TEST (OscQuadPage, ChordListHasEightSubMenusAndTwoIdsForMinor7b5)
{
    QuadFixture f (layout::oscQuad::bounds);
    auto& chord = f.page.combos[Vx_Osc_Quad::chordTypeCombo];
    dispatchPendingMessages();

    const auto entries = entriesOf (chord);
    ASSERT_EQ (entries.size(), 35u);
    const char* groups[] { "Major Triads", "Minor Triads", "Dim & Aug", "Suspended",
                           "Major Chords", "Minor Chords", "Dominant", "Diminished" };
    const int lastIds[] { 3, 6, 8, 10, 17, 27, 32, 35 };
    const char* names[] { "MAJOR", "MAJORb5", "MAJOR#5", "MINOR", "MINORb5", "MINOR#5", "DIMINISHED",
                          "AUGMENTED", "SUS2", "SUS4", "MAJOR7", "MAJOR6", "MAJOR7sus4", "MAJOR6sus4",
                          "MAJOR7#11", "MAJOR7b5", "MAJOR7#5", "MINOR7", "MINOR6", "MINOR7sus4",
                          "MINOR6sus4", "MINOR7b5", "MINOR7#5", "MINORMaj7", "MINORMaj6", "MINORMaj7b5",
                          "MINORMaj7#5", "DOMINANT7", "DOMINANT7sus4", "DOMINANT7b5", "DOMINANT7#5",
                          "DOMINANT7#11", "MINOR7b5", "DIMINISHED7", "DIMMaj7" };
    size_t group = 0;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const int id = (int) i + 1;
        if (id > lastIds[group])
            ++group;
        EXPECT_EQ (entries[i].id, id);
        EXPECT_EQ (entries[i].text, names[i]) << id;
        EXPECT_EQ (entries[i].group, groups[group]) << id;
    }

    // The same text in two groups is two items with two ids.
    struct Pick { const char* group; int id; };
    for (const auto& pick : { Pick { "Diminished", 33 }, Pick { "Minor Chords", 22 } })
    {
        SCOPED_TRACE (pick.group);
        const auto it = std::find_if (entries.begin(), entries.end(), [&] (const MenuEntry& e)
                                      { return e.group == pick.group && e.text == "MINOR7b5"; });
        ASSERT_NE (it, entries.end());
        choose (chord, it->id);
        EXPECT_EQ (rootInt (f, StateIds::chordtype), pick.id);
        EXPECT_EQ (chord.getText(), "MINOR7b5");
    }
}

TEST (OscQuadPage, FlatListsCarryTheirIdsAndWriteTheirKeys)
{
    QuadFixture f (layout::oscQuad::bounds);
    auto& p = f.page;
    dispatchPendingMessages();

    struct Case { int combo; const juce::Identifier& key; std::vector<const char*> items; };
    const Case cases[] {
        { Vx_Osc_Quad::inversionCombo, StateIds::inversion, { "ROOT", "1st", "2nd", "3rd", "1st Fixed base", "2nd Fixed base", "3rd Fixed base" } },
        { Vx_Osc_Quad::dropVoicingCombo, StateIds::dropvoicing, { "NONE", "DROP 2", "DROP 3", "DROP 2 & 4" } },
        { Vx_Osc_Quad::keyCombo, StateIds::modalkey, { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" } },
        { Vx_Osc_Quad::modeCombo, StateIds::modalmode, { "Ionian", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Aeolian", "Locrian" } },
        { Vx_Osc_Quad::voicingCombo, StateIds::voicing, { "TRIAD+12", "ORVANA", "QUARTAL", "QUINTAL" } },
        { Vx_Osc_Quad::centsRange1Combo, StateIds::microM1, { "10", "100", "1200" } },
        { Vx_Osc_Quad::centsRange4Combo, StateIds::microM4, { "10", "100", "1200" } },
        { Vx_Osc_Quad::globalCentsRangeCombo, StateIds::microG, { "10", "100" } },
        { Vx_Osc_Quad::spreadModeCombo, StateIds::spreadmode, { "CENTRE", "LOWEST", "HIGHEST" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.toString());
        auto& combo = p.combos[(size_t) c.combo];
        const auto entries = entriesOf (combo);
        ASSERT_EQ (entries.size(), c.items.size());
        for (size_t i = 0; i < entries.size(); ++i)
        {
            EXPECT_EQ (entries[i].id, (int) i + 1);
            EXPECT_EQ (entries[i].text, c.items[i]);
        }
        // The last item writes its own id, not shifted.
        choose (combo, (int) c.items.size());
        EXPECT_EQ (rootInt (f, c.key), (int) c.items.size());
        EXPECT_FALSE (combo.isTextEditable());
        EXPECT_FALSE (combo.getWantsKeyboardFocus());
        EXPECT_EQ (combo.getJustificationType(), juce::Justification (juce::Justification::centred));
    }
}

TEST (OscQuadPage, LoadFromStateSelectsTheStoredIds)
{
    QuadFixture f (layout::oscQuad::bounds);
    auto& p = f.page;
    dispatchPendingMessages();
    // The defaults of a new state.
    EXPECT_EQ (p.combos[Vx_Osc_Quad::chordTypeCombo].getSelectedId(), rootInt (f, StateIds::chordtype));
    EXPECT_NE (p.combos[Vx_Osc_Quad::chordTypeCombo].getSelectedId(), 0);

    f.root().setProperty (StateIds::chordtype, 28, nullptr);
    f.root().setProperty (StateIds::modalkey, "10", nullptr);   // as a preset file stores it
    f.root().setProperty (StateIds::microM3, 3, nullptr);
    p.loadFromState();
    dispatchPendingMessages();
    EXPECT_EQ (p.combos[Vx_Osc_Quad::chordTypeCombo].getText(), "DOMINANT7");
    EXPECT_EQ (p.combos[Vx_Osc_Quad::keyCombo].getText(), "A");
    EXPECT_EQ (p.combos[Vx_Osc_Quad::centsRange3Combo].getText(), "1200");
    EXPECT_EQ (rootInt (f, StateIds::modalkey), 10);
}

TEST (OscQuadPage, IdsOutsideTheirListsAreWrittenBackAsZero)
{
    QuadFixture f (layout::oscQuad::bounds);
    auto& p = f.page;
    dispatchPendingMessages();

    struct Case { int combo; const juce::Identifier& key; juce::var stored; };
    const Case cases[] {
        { Vx_Osc_Quad::globalCentsRangeCombo, StateIds::microG, 3 },   // "1200" is not offered globally
        { Vx_Osc_Quad::chordTypeCombo, StateIds::chordtype, 36 },
        { Vx_Osc_Quad::inversionCombo, StateIds::inversion, -1 },
        { Vx_Osc_Quad::modeCombo, StateIds::modalmode, 8 },
        { Vx_Osc_Quad::keyCombo, StateIds::modalkey, std::numeric_limits<double>::quiet_NaN() },
        { Vx_Osc_Quad::spreadModeCombo, StateIds::spreadmode, 1.0e12 },
    };
    for (const auto& c : cases)
        f.root().setProperty (c.key, c.stored, nullptr);
    p.loadFromState();
    for (const auto& c : cases)
        EXPECT_EQ (p.combos[(size_t) c.combo].getText(), juce::String()) << c.key.toString();
    // The handlers run afterwards, from the message loop.
    dispatchPendingMessages();
    for (const auto& c : cases)
    {
        EXPECT_TRUE (f.root().getProperty (c.key).isInt()) << c.key.toString();
        EXPECT_EQ (rootInt (f, c.key), 0) << c.key.toString();
    }

    // A missing key reads 0: written as 0 when the combo showed another id
    // before, and not at all once it shows 0.
    f.root().removeProperty (StateIds::voicing, nullptr);
    p.loadFromState();
    dispatchPendingMessages();
    EXPECT_TRUE (f.root().getProperty (StateIds::voicing).isInt());
    EXPECT_EQ (rootInt (f, StateIds::voicing), 0);
    f.root().removeProperty (StateIds::voicing, nullptr);
    p.loadFromState();
    dispatchPendingMessages();
    EXPECT_FALSE (f.root().hasProperty (StateIds::voicing));
}

TEST (OscQuadPage, EnginePlaysOnWithTheZerosWritten)
{
    // Every combo key outside its list: the page writes 0 to all twelve, and
    // the engine, which guards its tables, plays every VCO type with them.
    QuadFixture f (layout::oscQuad::bounds);
    dispatchPendingMessages();
    const juce::Identifier* keys[] { &StateIds::chordtype, &StateIds::inversion, &StateIds::dropvoicing,
                                     &StateIds::modalkey, &StateIds::modalmode, &StateIds::voicing,
                                     &StateIds::microM1, &StateIds::microM2, &StateIds::microM3,
                                     &StateIds::microM4, &StateIds::microG, &StateIds::spreadmode };
    for (const auto* key : keys)
        f.root().setProperty (*key, 99, nullptr);
    f.page.loadFromState();
    dispatchPendingMessages();
    for (const auto* key : keys)
        ASSERT_EQ (rootInt (f, *key), 0) << key->toString();

    struct Case { int vcoType; std::array<int, 4> notes; };
    const Case cases[] {
        { 0, { 60, 60, 60, 60 } },   // BASIC: untouched by the combos
        { 1, { 60, 60, 60, 60 } },   // CHORD: chord type 0 is the unison row, inversion and drop do nothing
        { 2, { 60, 64, 67, 72 } },   // MODAL: C Ionian, TRIAD+12
        { 3, { 0, 0, 0, 0 } },       // FREE and FLEX play frequencies, not notes
        { 4, { 0, 0, 0, 0 } },
    };
    auto& p = f.processor;
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;
    p.prepareToPlay (rate, blockSize);
    const double c4 = 440.0 * std::pow (2.0, -9.0 / 12.0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("vcotype " + juce::String (c.vcoType));
        setSetting (p, StateIds::vcotype, c.vcoType);
        juce::MidiBuffer noteOn;
        noteOn.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        const auto out = render (p, rate, blockSize, 0.2, noteOn);
        EXPECT_TRUE (allFinite (out));
        EXPECT_GT (*std::max_element (out.begin(), out.end()), 1.0e-3f);

        const auto frequencies = p.getVoiceFrequencies();
        for (float hz : frequencies)
            EXPECT_TRUE (std::isfinite (hz) && hz > 0.0f) << hz;
        if (c.vcoType <= 2)
        {
            EXPECT_EQ (p.getVoiceNotes(), c.notes);
        }
        if (c.vcoType == 4)
        {
            // Spread mode 0 plays as HIGHEST: half, three quarters, seven eighths and the note.
            const double shares[] { 0.5, 0.75, 0.875, 1.0 };
            for (size_t k = 0; k < 4; ++k)
                EXPECT_NEAR (frequencies[k], c4 * shares[k], 0.01);
        }

        juce::MidiBuffer noteOff;
        noteOff.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
        render (p, rate, blockSize, 0.05, noteOff);
    }
}

TEST (OscQuadPage, ReselectingTheShownIdWritesAndRepaintsNothing)
{
    QuadFixture f (layout::oscQuad::bounds);
    auto& p = f.page;
    p.setVcoType (4);
    dispatchPendingMessages();

    struct Listener final : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++changes; }
        int changes = 0;
    } listener;
    auto root = f.root();   // a listener belongs to the tree object it was added to
    root.addListener (&listener);
    ScopedRepaintSpy spy (p);

    auto& spreadMode = p.combos[Vx_Osc_Quad::spreadModeCombo];
    choose (spreadMode, spreadMode.getSelectedId());
    EXPECT_EQ (listener.changes, 0);
    EXPECT_EQ (spy.count(), 0);

    // Another mode writes once and repaints the page (the diagram follows it).
    choose (spreadMode, spreadMode.getSelectedId() == 3 ? 1 : 3);
    EXPECT_EQ (listener.changes, 1);
    EXPECT_GT (spy.count(), 0);
    EXPECT_EQ (spy.area(), p.getLocalBounds());
    root.removeListener (&listener);
}

TEST (OscQuadPage, SpreadDiagramLines)
{
    using orvana::editor::pitchModes::spreadLines;
    struct Case { int mode; double spread; std::array<float, 4> x; };
    const Case cases[] {
        { 1, 100.0, { 97.0f, 122.0f, 172.0f, 197.0f } },
        { 2, 100.0, { 147.0f, 159.5f, 172.0f, 197.0f } },
        { 3, 100.0, { 97.0f, 122.0f, 134.5f, 147.0f } },
        { 1, 50.0, { 122.0f, 134.5f, 159.5f, 172.0f } },
        { 1, 0.0, { 147.0f, 147.0f, 147.0f, 147.0f } },
        { 2, 0.0, { 147.0f, 147.0f, 147.0f, 147.0f } },
        { 3, 0.0, { 147.0f, 147.0f, 147.0f, 147.0f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << ", spread " << c.spread);
        const auto lines = spreadLines (c.mode, c.spread);
        ASSERT_TRUE (lines.has_value());
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR ((*lines)[i], c.x[i], 1.0e-4f);
    }
    for (int mode : { 0, 4, -1 })
        EXPECT_FALSE (spreadLines (mode, 100.0).has_value());

    // On the page: the knob and the combo, drawn where the lines say.
    QuadFixture f (layout::oscQuad::bounds);
    auto& p = f.page;
    p.setVcoType (4);
    choose (p.combos[Vx_Osc_Quad::spreadModeCombo], 3);
    setParameter (f.processor, ParameterIds::spread, 100.0f);
    const auto image = snapshot (p, 1.0f);
    const auto centre = image.getPixelAt (147, 185);
    const auto line = image.getPixelAt (97, 185);
    const auto background = image.getPixelAt (110, 185);
    EXPECT_EQ (background, orvana::editor::grey (0.1f));
    EXPECT_GT (centre.getBrightness(), 0.6f);
    EXPECT_GT (line.getBrightness(), background.getBrightness());
    // No line right of the centre in HIGHEST.
    EXPECT_EQ (image.getPixelAt (172, 185), background);
}

TEST (OscQuadPage, CentsRuleSpansTheFourTicks)
{
    using orvana::editor::pitchModes::centsRuleDashes;
    const auto& rule = layout::oscQuad::centsRule;
    const auto& ticks = layout::oscQuad::centsTicks;
    // The ticks stand on the rule, which runs from the first to the fourth.
    EXPECT_EQ (rule.x, ticks[0].x);
    EXPECT_EQ (rule.right(), ticks[3].right());
    for (const auto& tick : ticks)
        EXPECT_EQ (tick.bottom(), rule.y);

    // The page's rule, a short one and one off the pixel grid: the dashes
    // start and end on the edges, evenly spaced, with a gap between any two.
    const orvana::editor::Rect rules[] { rule, { 10, 20, 60, 2 }, { 3, 5, 211, 1 } };
    for (const auto& r : rules)
    {
        SCOPED_TRACE (testing::Message() << r.x << ", " << r.y << ", " << r.width);
        const auto dashes = centsRuleDashes (r);
        EXPECT_FLOAT_EQ (dashes.front().getX(), (float) r.x);
        EXPECT_FLOAT_EQ (dashes.back().getRight(), (float) r.right());
        const float pitch = dashes[1].getX() - dashes[0].getX();
        for (size_t k = 0; k < dashes.size(); ++k)
        {
            EXPECT_FLOAT_EQ (dashes[k].getY(), (float) r.y);
            EXPECT_FLOAT_EQ (dashes[k].getHeight(), (float) r.height);
            EXPECT_GT (dashes[k].getWidth(), 0.0f);
            if (k > 0)
            {
                EXPECT_NEAR (dashes[k].getX() - dashes[k - 1].getX(), pitch, 1.0e-3f);
                EXPECT_GT (dashes[k].getX(), dashes[k - 1].getRight());
            }
        }
    }

    // On the page in FREE: the rule's ends are drawn under the first and fourth ticks.
    QuadFixture f (layout::oscQuad::bounds);
    f.page.setVcoType (3);
    const auto image = snapshot (f.page, 1.0f);
    // Dark rather than exactly the caption colour: the dashes end between pixels.
    for (int x : { rule.x, rule.x + 1, rule.right() - 2, rule.right() - 1 })
        EXPECT_LT (image.getPixelAt (x, rule.y).getBrightness(), 0.2f) << x;
    EXPECT_GT (image.getPixelAt (rule.right() + 1, rule.y).getBrightness(), 0.5f);
}
