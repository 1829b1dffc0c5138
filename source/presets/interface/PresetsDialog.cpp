/*
 * Draws and runs the save and delete overlay, and keeps its text fields within byte limits. The
 * free functions in dialog describe the title and captions that paint draws, and a Utf8ByteLimit
 * filter is installed on each field. Ok and Cancel both route to hideDialog, and Return in the
 * name field turns Ok's toggle on with notification, which clicks it. A listener on Ok may call
 * refuseAnswer; that sets a flag making the next hideDialog keep the overlay open. showDialog
 * resets the flag and both toggles for each new showing.
 */
#include "presets/interface/PresetsDialog.h"

#include "editor/Layout.h"
#include "editor/looks/Fonts.h"

#include <utility>

namespace orvana::presets::dialog
{
namespace
{
    namespace layout = editor::layout::presetsDialog;
    using editor::grey;

    constexpr float panelCorner = 5.0f;
    const editor::FontSpec captionFont { {}, 14.0f };
    const editor::FontSpec titleFont { {}, 20.0f };
} // namespace

juce::String deleteTitle (const juce::String& presetName)
{
    return "Delete: " + presetName + " ?";
}

editor::TextMark titleText (const juce::String& title, bool saveMode, int width)
{
    auto area = editor::toRectangle (saveMode ? layout::saveTitle : layout::deleteTitle).withWidth (width);
    return { title, titleFont, grey (0.9f), area, juce::Justification::centred, editor::TextFit::ellipsis };
}

std::array<editor::TextMark, 2> fieldCaptions()
{
    auto caption = [] (const char* text, editor::Rect area) {
        return editor::TextMark { text, captionFont, grey (0.9f), editor::toRectangle (area),
                                  juce::Justification::left, editor::TextFit::ellipsis };
    };
    return { caption ("Category", layout::categoryCaption), caption ("Type tag", layout::tagCaption) };
}

juce::String Utf8ByteLimit::filterNewText (juce::TextEditor& field, const juce::String& newInput)
{
    // The typed or pasted text replaces the selection.
    const auto kept = (int) field.getText().getNumBytesAsUTF8()
                      - (int) field.getHighlightedText().getNumBytesAsUTF8();
    // Example: with a 10-byte limit, an 8-byte text with 3 bytes selected keeps 5, so at most 5
    // bytes of the new input get in, cut to whole characters. jmax stops the allowance going
    // negative when the kept text is already over the limit.
    return cutToUtf8Bytes (newInput, juce::jmax (0, maximumBytes - kept));
}
} // namespace orvana::presets::dialog

namespace dialog = orvana::presets::dialog;
namespace dialogLayout = orvana::editor::layout::presetsDialog;
using orvana::editor::toRectangle;

//==============================================================================
PresetsDialog::PresetsDialog()
{
    for (auto* button : { &okButton, &cancelButton })
    {
        addAndMakeVisible (*button);
        // JUCE calls a button's listeners before its onClick, which lets a listener's refuseAnswer
        // cancel this hide.
        button->onClick = [this] { hideDialog(); };
        // The overlay's own look is shared by every child; the destructor detaches it again.
        button->setLookAndFeel (&look);
    }

    const auto fieldFont = orvana::editor::fonts::standard (18.0f);
    for (auto* field : { &nameField, &categoryField, &typeTagField })
    {
        addAndMakeVisible (*field);
        field->setLookAndFeel (&look);
        field->setFont (fieldFont);
    }
    nameField.onReturnKey = [this] { nameReturnPressed(); };
    // Passing true hands ownership of each new filter to its field.
    nameField.setInputFilter (new dialog::Utf8ByteLimit (nameBytes), true);
    categoryField.setInputFilter (new dialog::Utf8ByteLimit (categoryBytes), true);
    typeTagField.setInputFilter (new dialog::Utf8ByteLimit (typeTagBytes), true);
}

PresetsDialog::~PresetsDialog()
{
    // Each child is detached from look before the members are destroyed, so no component still
    // points at it.
    for (juce::Component* child : { (juce::Component*) &okButton, (juce::Component*) &cancelButton,
                                    (juce::Component*) &nameField, (juce::Component*) &categoryField,
                                    (juce::Component*) &typeTagField })
        child->setLookAndFeel (nullptr);
}

void PresetsDialog::showDialog (bool shouldBeSaveMode, const juce::String& newTitle)
{
    saveMode = shouldBeSaveMode;
    title = newTitle;
    answerRefused = false;

    // Return in the name field sends a click only when Ok's toggle changes:
    // setting it back here lets Return act once more in this showing.
    okButton.setToggleState (false, juce::dontSendNotification);
    cancelButton.setToggleState (false, juce::dontSendNotification);

    setVisible (true);
    // Field visibility follows the overlay's own setVisible. Focus is grabbed last, since a
    // component can take keyboard focus only while it is showing.
    for (auto* field : { &nameField, &categoryField, &typeTagField })
        field->setVisible (saveMode);
    if (saveMode)
        nameField.grabKeyboardFocus();
    repaint();
}

// Text set from outside bypasses the fields' input filters.
void PresetsDialog::setCategoryText (const juce::String& text)
{
    // setText does not pass through the field's input filter, so the cut is applied here; true
    // sends the change notification.
    categoryField.setText (orvana::presets::cutToUtf8Bytes (text, categoryBytes), true);
}

void PresetsDialog::setNameText (const juce::String& text)
{
    nameField.setText (orvana::presets::cutToUtf8Bytes (text, nameBytes), true);
}

void PresetsDialog::setTypeTagText (const juce::String& text)
{
    typeTagField.setText (orvana::presets::cutToUtf8Bytes (text, typeTagBytes), true);
}

void PresetsDialog::hideDialog()
{
    // std::exchange reads and clears the flag in one step, so one refusal prevents exactly one
    // hide.
    if (std::exchange (answerRefused, false))
        return;
    setVisible (false);
}

void PresetsDialog::nameReturnPressed()
{
    // Only a change from off to on sends the click. A second Return while the toggle is still on
    // does nothing until it is reset.
    okButton.setToggleState (true, juce::sendNotification);
}

void PresetsDialog::refuseAnswer (juce::TextEditor& fieldAtFault)
{
    answerRefused = true;
    // Turning the toggle off without notification lets the next Return click Ok again.
    okButton.setToggleState (false, juce::dontSendNotification);
    fieldAtFault.grabKeyboardFocus();
    fieldAtFault.selectAll();
}

//==============================================================================
void PresetsDialog::paint (juce::Graphics& g)
{
    using orvana::editor::grey;
    // The translucent veil covers the whole overlay, and the opaque panel is drawn over it.
    g.fillAll (grey (0.15f, 0.7f));
    g.setColour (grey (0.1f));
    g.fillRoundedRectangle (toRectangle (dialogLayout::panel).toFloat(), dialog::panelCorner);

    if (saveMode)
        for (const auto& caption : dialog::fieldCaptions())
            orvana::editor::paint (g, caption);
    // The title is drawn last, over the panel; titleText places it according to the mode.
    orvana::editor::paint (g, dialog::titleText (title, saveMode, getWidth()));
}

void PresetsDialog::resized()
{
    cancelButton.setBounds (toRectangle (dialogLayout::cancelButton));
    okButton.setBounds (toRectangle (dialogLayout::okButton));
    nameField.setBounds (toRectangle (dialogLayout::nameField));
    typeTagField.setBounds (toRectangle (dialogLayout::tagField));
    categoryField.setBounds (toRectangle (dialogLayout::categoryField));
}
