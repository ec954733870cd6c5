#pragma once

#include "KyvModalContent.h"
#include "editor/widgets/BarButton.h"

#include <functional>

namespace KyvDialog
{
/** The text field of a dialog. With onReturn set, Return runs it once the key
    has been handled, so whatever it closes is never deleted under the field's
    own key handler. */
class KyvDialogTextEditor : public juce::TextEditor
{
public:
    void returnPressed() override;

    std::function<void()> onReturn;
};

/** Asks for a line or a block of text, with CONFIRM and CANCEL buttons. A single
    line confirms on Return; a block takes Return as a line break and confirms
    on Ctrl+Return at the host. */
class TextInputContent : public KyvModalContent
{
public:
    TextInputContent (const juce::String& title, const juce::String& prompt, const juce::String& initialText, bool singleLine);

    void resized() override;
    bool acceptsReturnKey() const override { return singleLine; }

    static constexpr int contentWidth = 640;
    static constexpr int contentHeight = 384;

    std::function<void()> onConfirm;
    juce::Label brandLabel, titleLabel, promptLabel;
    KyvDialogTextEditor textEditor;
    BarButton confirmButton, cancelButton;
    const bool singleLine;

protected:
    static constexpr int headerHeightLimit = 48;

private:
    void setUpTextEditor (const juce::String& initialText);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputContent)
};

/** The compact single-line form used to name a preset: the prompt and the field
    sit as one block between the header and the buttons. */
class PresetNameContent : public TextInputContent
{
public:
    PresetNameContent (const juce::String& title, const juce::String& prompt, const juce::String& initialText);

    void resized() override;

    static constexpr int contentWidth = 640;
    static constexpr int contentHeight = 224;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameContent)
};
} // namespace KyvDialog
