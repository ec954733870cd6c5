#pragma once

#include "editor/lookandfeel/KyvLookAndFeels.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace KyvDialog
{
/** The base of every dialog's panel: a dark rounded surface that owns the look
    its dialog is drawn with. The launcher installs that look on the host, so the
    content and its children inherit it without the content holding it itself. */
class KyvModalContent : public juce::Component
{
public:
    KyvModalContent();
    ~KyvModalContent() override;

    void paint (juce::Graphics& g) override;

    // Whether a plain Return on the host confirms the dialog.
    virtual bool acceptsReturnKey() const { return true; }

    KyvDialogLookAndFeel dialogLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KyvModalContent)
};
} // namespace KyvDialog
