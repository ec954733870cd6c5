// Draws the knob bitmaps and the editor background into resources/images.
//
// Regenerate the committed images from the repository root with:
//
//   cmake --build build --target zrx_draw_images
//   build/tools/zrx_draw_images_artefacts/Release/zrx_draw_images
//
// An optional argument names another resources folder (it must hold fonts/); the
// images are written to its images/ folder. Commit the PNGs it writes.

#include "BackgroundImage.h"
#include "ImageFonts.h"
#include "KnobImages.h"

#include <iostream>

namespace
{
bool writePng (const juce::Image& image, const juce::File& target)
{
    if (! target.deleteFile())
        return false;

    juce::FileOutputStream stream (target);

    if (! stream.openedOk())
        return false;

    juce::PNGImageFormat png;

    if (! png.writeImageToStream (image, stream))
        return false;

    stream.flush();
    return stream.getStatus().wasOk();
}

bool writeImage (const juce::Image& image, const juce::File& target)
{
    const auto ok = writePng (image, target);
    std::cout << (ok ? "wrote " : "FAILED ") << target.getFullPathName() << " (" << target.getSize() << " bytes)\n";
    return ok;
}

juce::File resourceFolderFrom (const juce::ArgumentList& arguments)
{
    if (arguments.size() > 0)
        return arguments[0].resolveAsFile();

    return juce::File (ZRX_RESOURCE_DIR);
}
} // namespace

int main (int argc, char* argv[])
{
    const auto resources = resourceFolderFrom ({ argc, argv });
    const ImageFonts fonts (resources.getChildFile ("fonts"));

    if (! fonts.isComplete())
    {
        std::cerr << "cannot read the fonts in " << resources.getChildFile ("fonts").getFullPathName() << "\n";
        return 1;
    }

    const auto images = resources.getChildFile ("images");

    if (! images.createDirectory())
    {
        std::cerr << "cannot create " << images.getFullPathName() << "\n";
        return 1;
    }

    auto ok = true;

    for (const auto& style : KnobImages::getStyles())
        ok = writeImage (KnobImages::draw (style), images.getChildFile (style.fileName)) && ok;

    ok = writeImage (BackgroundImage::draw (fonts), images.getChildFile ("ZRX_BG.png")) && ok;
    return ok ? 0 : 1;
}
