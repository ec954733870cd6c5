/*
 * Helpers for widget tests. They paint a component into an optionally scaled image and save it as
 * a PNG in the folder given by ZRX_RENDER_DIR. They also build a mouse event, paint the editor's
 * backdrop gradient, and compare pixels channel by channel.
 */
#include "WidgetTestSupport.h"

#include <cstdlib>

juce::File renderFolder()
{
    // ZRX_RENDER_DIR must be defined when this file is compiled. createDirectory succeeds as well
    // when the folder already exists.
    auto folder = juce::File (ZRX_RENDER_DIR);
    folder.createDirectory();
    return folder;
}

juce::File writeRender (const juce::Image& image, const juce::String& name)
{
    auto file = renderFolder().getChildFile (name + ".png");
    // FileOutputStream writes at the end of an existing file, so the old render is deleted first.
    // Otherwise a new PNG would be appended to the old bytes.
    file.deleteFile();

    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return file;
}

juce::Image renderComponent (juce::Component& component, float scale)
{
    // The image is the component's size times scale, rounded. A 100 × 50 component at scale 1.5
    // gives 150 × 75 pixels, and the transform lets the component paint in its own coordinates.
    juce::Image image (juce::Image::ARGB,
                       juce::roundToInt ((float) component.getWidth() * scale),
                       juce::roundToInt ((float) component.getHeight() * scale),
                       true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    // true ignores the component's alpha level, so the render shows it at full opacity.
    component.paintEntireComponent (g, true);
    return image;
}

juce::MouseEvent makeMouseEvent (juce::Component& component,
                                 juce::Point<float> position,
                                 juce::ModifierKeys mods,
                                 juce::Point<float> mouseDownPosition,
                                 int numberOfClicks)
{
    const auto now = juce::Time::getCurrentTime();
    // The component is both the event and the originating component, and the press and the event
    // share one time. The final false marks the mouse as not dragged since the press.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                             position,
                             mods,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY,
                             &component,
                             &component,
                             now,
                             mouseDownPosition,
                             now,
                             numberOfClicks,
                             false);
}

void fillEditorBackdrop (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto bounds = area.toFloat();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2a2e), bounds.getTopLeft(), juce::Colour (0xff121214), bounds.getBottomRight(), false));
    g.fillRect (area);
}

juce::uint32 pixelAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}

bool coloursNear (juce::Colour a, juce::Colour b, int tolerance)
{
    // With the default tolerance of 2, ARGB (255, 10, 10, 10) and (253, 12, 9, 10) are near. A
    // difference of 3 in any one channel is not.
    return std::abs (a.getAlpha() - b.getAlpha()) <= tolerance && std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
