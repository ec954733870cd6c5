/*
 * Paints every dialog panel with the shared default panel style and a 12-pixel corner, and sets a
 * grey window background on the look that the panel owns.
 */
#include "KyvModalContent.h"

#include "editor/widgets/PanelRenderer.h"

namespace KyvDialog
{
namespace
{
constexpr float panelCornerSize = 12.0f;
}

KyvModalContent::KyvModalContent()
{
    dialogLookAndFeel.setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xff4c4c4c));
    setOpaque (false);
}

KyvModalContent::~KyvModalContent() = default;

void KyvModalContent::paint (juce::Graphics& g)
{
    auto style = defaultPanelStyle();
    style.cornerSize = panelCornerSize;
    paintPanel (g, getLocalBounds().toFloat(), style);
}
} // namespace KyvDialog
