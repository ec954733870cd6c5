#pragma once

#include "KyvModalContent.h"
#include "editor/widgets/BarButton.h"

namespace KyvDialog
{
/** A question with two buttons, or a message with a single OK when the cancel
    text is empty. The buttons show their texts in capitals. */
class ConfirmContent : public KyvModalContent
{
public:
    ConfirmContent (const juce::String& title, const juce::String& message, const juce::String& okText, const juce::String& cancelText);

    void resized() override;

    static constexpr int contentWidth = 480;
    static constexpr int contentHeight = 180;

    juce::Label brandLabel, titleLabel, messageLabel;
    BarButton okButton, cancelButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmContent)
};
} // namespace KyvDialog
