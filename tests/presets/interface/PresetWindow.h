#pragma once

// The preset bar, browser and overlay of one instance, stacked and placed as
// the editor view does, on preset folders that each test fills; and the
// preset files the tests put there.

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/Layout.h"
#include "editor/looks/Painting.h"
#include "editor/window/EditorTestSupport.h"
#include "plugin/ProcessorTestAccess.h"
#include "presets/PresetTestSupport.h"
#include "presets/interface/PresetsDialog.h"
#include "presets/interface/Vx_PresetsControl.h"
#include "presets/interface/Vx_PresetsTable.h"
#include "presets/library/PresetFormat.h"
#include "support/ProcessorHarness.h"

#include <dlfcn.h>
#include <memory>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace orvana::test
{
/** The text of a preset file: a state with a given "trim", type tag and name
    inside the file (the load takes the name from the file name instead). */
inline juce::String presetFileText (const juce::XmlElement& state, float trim, const juce::String& typeTag,
                                    const juce::String& nameInFile = "In File")
{
    juce::XmlElement xml (state);
    xml.setAttribute (StateIds::presetname, nameInFile);
    xml.setAttribute (StateIds::typetag, typeTag);
    if (auto* param = xml.getChildByAttribute ("id", ParameterIds::trim))
        param->setAttribute ("value", trim);
    return presets::presetFileText (xml);
}

/** A bare virtual display has no window manager, so some atoms a window asks
    for do not exist; the framework installs its forgiving X error handler
    only in applications, and the default one would end the process. */
inline void forgiveXErrors()
{
    static const bool installed = []
    {
        auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        auto* setHandler = x11 != nullptr ? reinterpret_cast<void* (*) (int (*) (void*, void*))> (dlsym (x11, "XSetErrorHandler")) : nullptr;
        if (setHandler != nullptr)
            setHandler ([] (void*, void*) { return 0; });
        return setHandler != nullptr;
    }();
    (void) installed;
}

/** The view's canvas: its background, nothing else. */
struct Canvas final : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (Vx_BackgroundColour); }
};

/** A processor with the preset bar, browser and overlay placed and stacked as
    the view places them in its 1190 x 700 canvas. The bar is built by open(),
    after the test has filled the folders: it scans them when it is built. */
struct PresetWindow
{
    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 256;

    TemporaryPresetFolders temp;
    std::unique_ptr<OrvanaAudioProcessor> processor = std::make_unique<OrvanaAudioProcessor>();
    Canvas canvas;
    PresetsDialog dialog;
    Vx_PresetsTable table;
    std::unique_ptr<Vx_PresetsControl> bar;
    // The bar's own timer as it was built; tests then stop it and tick by hand.
    bool timerWasRunning = false;
    int timerInterval = 0;
    // The state of a fresh instance, the base of every preset file written here.
    const std::unique_ptr<juce::XmlElement> defaults = processor->getValueTreeState().copyState().createXml();

    ~PresetWindow()
    {
        bar.reset();
        if (canvas.isOnDesktop())
            canvas.removeFromDesktop();
    }

    const juce::File& factory() const { return temp.folders.factory; }
    const juce::File& user() const { return temp.folders.user; }

    /** Writes a preset file: folder / category / name.qmpreset. */
    juce::File addPreset (const juce::File& folder, const juce::String& category, const juce::String& name,
                                 float trim = 1.0f, const juce::String& typeTag = {})
    {
        auto file = folder.getChildFile (category).getChildFile (name + ".qmpreset");
        writeFile (file, presetFileText (*defaults, trim, typeTag));
        return file;
    }

    Vx_PresetsControl& open()
    {
        namespace view = editor::layout::view;
        canvas.setBounds (0, 0, editor::layout::canvasWidth, editor::layout::canvasHeight);
        canvas.setVisible (true);
        bar = std::make_unique<Vx_PresetsControl> (*processor, processor->getValueTreeState(), table, dialog, temp.folders);
        canvas.addAndMakeVisible (*bar);
        bar->setOpaque (true);
        canvas.addChildComponent (table);
        table.setOpaque (true);
        canvas.addChildComponent (dialog);
        bar->setBounds (editor::toRectangle (view::presetsControl));
        table.setBounds (editor::toRectangle (view::presetsTable));
        dialog.setBounds (editor::toRectangle (view::presetsDialog));
        timerWasRunning = bar->isTimerRunning();
        timerInterval = bar->getTimerInterval();
        bar->stopTimer();
        return *bar;
    }

    /** Puts the canvas in a window of its own, so that fields can take the focus. */
    void showOnDesktop()
    {
        forgiveXErrors();
        canvas.addToDesktop (0);
        canvas.setVisible (true);
    }

    /** A click (press and release) on the middle of a component of the canvas,
        reaching whatever lies topmost there; returns what it reached. */
    juce::Component* click (juce::Component& c)
    {
        return clickAt (canvas, canvas.getLocalArea (&c, c.getLocalBounds()).getCentre());
    }

    /** Return in a text field, and the messages it posts delivered. */
    static void pressReturn (juce::TextEditor& field)
    {
        field.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
    }

    /** One poll of the bar, as its 142 ms timer makes it. */
    void tick() { bar->timerCallback(); }

    // The browser's lists: their texts and selected rows.
    juce::StringArray categories() { return table.getCategoryModel().getItems(); }
    juce::StringArray tags() { return table.getTagModel().getItems(); }
    juce::StringArray presetRows() { return table.getPresetModel().getItems(); }
    int categoryRow() { return table.getCategoryList().getSelectedRow(); }
    int tagRow() { return table.getTagList().getSelectedRow(); }
    int presetRow() { return table.getPresetList().getSelectedRow(); }
    juce::String selectedPreset() { return table.getPresetModel().getItem (presetRow()); }

    /** Selects a row as a click on it does, by its text (the first row that has it). */
    void pick (juce::ListBox& list, const PresetsListBoxModel& model, const juce::String& text)
    {
        const int row = model.getItems().indexOf (text);
        ASSERT_GE (row, 0) << text;
        list.selectRow (row);
    }
    void pickCategory (const juce::String& text) { pick (table.getCategoryList(), table.getCategoryModel(), text); }
    void pickTag (const juce::String& text) { pick (table.getTagList(), table.getTagModel(), text); }
    void pickPreset (const juce::String& text) { pick (table.getPresetList(), table.getPresetModel(), text); }

    juce::ValueTree root() { return processor->getValueTreeState().state; }
    float trim() { return getParameter (*processor, ParameterIds::trim); }

    /** Prepares the instance and holds a note, so that a release can be heard. */
    void playNote (int note = 60)
    {
        if (! processor->isPrepared())
            processor->prepareToPlay (rate, blockSize);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        render (*processor, rate, blockSize, 0.05, midi);
    }
    std::vector<float> play (double seconds) { return render (*processor, rate, blockSize, seconds, {}); }
};
} // namespace orvana::test
