/*
 * Paints floating panels and their soft shadows. paintPanel clips to the panel's rounded shape,
 * draws two shadows, then a vertical gradient fill, a top highlight band, a bottom shade band and
 * a border. Each shadow is a rounded rectangle filled into a transparent ARGB image with a margin
 * around it and stack-blurred in place. The image is stored in a process-wide map under its
 * normalised size, corner, blur and colour, so it is rendered only the first time that combination
 * is asked for. drawPanelShadow sizes the request from the panel bounds plus spread, then draws
 * the image shifted back by its margin so the rectangle lands on the panel.
 */
#include "PanelRenderer.h"

#include "StackBlur.h"

#include <map>
#include <tuple>

namespace
{
// The key, the margin and the render all raise smaller radii to this, so blur 0, 1 and 2 share one
// entry, and a cached shadow is always blurred by at least 2.
constexpr int minimumBlurRadius = 2;
// The largest radius the stack blur tables hold.
constexpr unsigned int maximumBlurRadius = 254;

struct ShadowCacheKey
{
    int width;
    int height;
    // Corner size in hundredths, so float corners compare exactly: 8.0 and 8.004 both give 800 and
    // share an image.
    int cornerTimes100;
    int blurRadius;
    juce::uint32 colour;

    // Lexicographic order over all five fields gives std::map the strict ordering it needs.
    bool operator<(const ShadowCacheKey& other) const
    {
        return std::tie (width, height, cornerTimes100, blurRadius, colour) < std::tie (other.width, other.height, other.cornerTimes100, other.blurRadius, other.colour);
    }
};

// Shadows are blurred once per key and kept until the library unloads; only
// painting on the message thread touches the map.
struct ShadowCache
{
    // Made first, so the framework's count of live images starts before this
    // cache exists and is checked only after the cache has let its images go.
    juce::Image firstImage { juce::Image::SingleChannel, 1, 1, false };
    std::map<ShadowCacheKey, juce::Image> images;
};

// The cache is built on the first call. std::map never moves its nodes on insertion, so references
// handed out by getCachedShadowImage stay valid as entries are added.
std::map<ShadowCacheKey, juce::Image>& shadowCache()
{
    static ShadowCache cache;
    return cache.images;
}

// Picks the blur that matches the pixel format; an image of unknown format is left as it is.
void blurInPlace (juce::Image& image, unsigned int radius)
{
    switch (image.getFormat())
    {
        case juce::Image::SingleChannel:
            stackBlurSingleChannel (image, radius);
            break;
        case juce::Image::RGB:
            stackBlurRGB (image, radius);
            break;
        case juce::Image::ARGB:
            stackBlurARGB (image, radius);
            break;
        case juce::Image::UnknownFormat:
            break;
    }
}

// Both gradient points share the band's centre x, so the colour changes only from top to bottom.
void fillVerticalBand (juce::Graphics& g, juce::Rectangle<float> band, juce::Colour top, juce::Colour bottom)
{
    const auto centreX = band.getCentreX();
    g.setGradientFill (juce::ColourGradient (top, centreX, band.getY(), bottom, centreX, band.getBottom(), false));
    g.fillRect (band);
}
} // namespace

// A dark translucent panel: one wide shadow (blur 52, spread 8, 16 px down) and one tighter one
// under it.
PanelStyle defaultPanelStyle()
{
    PanelStyle style;
    style.shadow1 = { juce::Colour (0x7a000000), 52, 8.0f, 16.0f };
    style.shadow2 = { juce::Colour (0x3b000000), 32, 4.0f, 5.0f };
    style.fillTop = juce::Colour::fromFloatRGBA (0.06f, 0.06f, 0.07f, 0.87f);
    style.fillBottom = juce::Colour::fromFloatRGBA (0.01f, 0.01f, 0.02f, 0.82f);
    style.border = juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.2f);
    style.highlight = juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.1f);
    style.shade = juce::Colour (0x3d000000);
    return style;
}

// The fill runs from the accent brightened at the top to the accent darkened at the bottom, and
// the second shadow is tinted with the accent.
PanelStyle accentPanelStyle (juce::Colour accent)
{
    PanelStyle style;
    style.shadow1 = { juce::Colour (0x4c000000), 36, 5.0f, 10.0f };
    style.shadow2 = { accent.brighter (0.24f).withAlpha ((juce::uint8) 0x24), 24, 2.0f, 2.0f };
    style.fillTop = accent.brighter (0.16f).withAlpha ((juce::uint8) 0xe6);
    style.fillBottom = accent.darker (0.24f).withAlpha ((juce::uint8) 0xd6);
    style.border = juce::Colour (0x2effffff);
    style.highlight = juce::Colour (0x08ffffff);
    style.shade = juce::Colour (0x2e000000);
    return style;
}

// Worked values: blur 52 gives 2 x 52 + 6 = 110; blur 0 is raised to 2 and gives 10.
int shadowImageMargin (int blurRadius)
{
    return juce::jmax (2 * juce::jmax (blurRadius, minimumBlurRadius) + 6, 6);
}

// Width and height below 1 become 1. The transparent margin is wider than the blur reach, so the
// blur spreads into clear pixels and is not cut off at the image edge.
juce::Image renderShadowImage (int width, int height, float cornerSize, juce::Colour colour, int blurRadius)
{
    const auto w = juce::jmax (width, 1);
    const auto h = juce::jmax (height, 1);
    const auto margin = shadowImageMargin (blurRadius);

    juce::Image image (juce::Image::ARGB, w + 2 * margin, h + 2 * margin, true);

    {
        // The Graphics is destroyed at the end of this scope, before the blur, so the fill is in
        // the pixels when they are blurred.
        juce::Graphics g (image);
        g.setColour (colour);
        g.fillRoundedRectangle ((float) margin, (float) margin, (float) w, (float) h, cornerSize);
    }

    // Direct callers can pass 0 for a sharp shadow; the radius is clamped to 2..254 otherwise.
    if (blurRadius > 0)
        blurInPlace (image, juce::jlimit ((unsigned int) minimumBlurRadius, maximumBlurRadius, (unsigned int) blurRadius));

    return image;
}

// The image is rendered from the key's clamped width, height and radius, so it always matches its
// key; cornerSize is passed unrounded, so the first caller's exact corner is kept for every corner
// that rounds to the same hundredths.
const juce::Image& getCachedShadowImage (int width, int height, float cornerSize, juce::Colour colour, int blurRadius)
{
    const ShadowCacheKey key { juce::jmax (width, 1),
                               juce::jmax (height, 1),
                               juce::roundToInt (cornerSize * 100.0f),
                               juce::jmax (blurRadius, minimumBlurRadius),
                               colour.getARGB() };

    auto& cache = shadowCache();

    if (const auto found = cache.find (key); found != cache.end())
        return found->second;

    // emplace returns an iterator to the new entry, whose image is returned by reference.
    return cache.emplace (key, renderShadowImage (key.width, key.height, cornerSize, colour, key.blurRadius)).first->second;
}

size_t shadowCacheSize()
{
    return shadowCache().size();
}

void drawPanelShadow (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerSize, const ShadowSpec& shadow)
{
    if (shadow.colour.getAlpha() == 0)
        return;

    // Example: a 200 x 100 panel with spread 8 asks for a 216 x 116 shadow; with blur 52 the
    // margin is 110, so the image is 436 x 336 and is drawn at x - 8 - 110.
    const auto shadowWidth = juce::roundToInt (juce::jmax (bounds.getWidth() + 2.0f * shadow.spread, 0.0f));
    const auto shadowHeight = juce::roundToInt (juce::jmax (bounds.getHeight() + 2.0f * shadow.spread, 0.0f));
    const auto& image = getCachedShadowImage (juce::jmax (shadowWidth, 1), juce::jmax (shadowHeight, 1), cornerSize, shadow.colour, shadow.blurRadius);

    const auto margin = shadowImageMargin (shadow.blurRadius);
    const auto x = juce::roundToInt (bounds.getX() - shadow.spread) - margin;
    const auto y = juce::roundToInt (bounds.getY() - shadow.spread + shadow.offsetY) - margin;

    // With an empty clip nothing is drawn, though the image has already been rendered and cached
    // by this point.
    if (image.isValid() && ! g.getClipBounds().isEmpty())
    {
        // Opacity is reset to 1 so the shadow's strength comes only from its own colour.
        g.setOpacity (1.0f);
        g.drawImageAt (image, x, y);
    }
}

void paintPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const PanelStyle& style)
{
    const auto corner = style.cornerSize;
    // The bands are inset 1.5 px on each side so they sit inside the border.
    const auto innerWidth = juce::jmax (bounds.getWidth() - 3.0f, 0.0f);
    const auto innerHeight = juce::jmax (bounds.getHeight() - 3.0f, 0.0f);
    const auto innerLeft = bounds.getX() + 1.5f;
    const auto innerTop = bounds.getY() + 1.5f;

    juce::Path shape;
    shape.addRoundedRectangle (bounds, corner);

    // Restores the caller's clip and fill when paintPanel returns.
    juce::Graphics::ScopedSaveState savedState (g);
    // Clipping comes before the shadows, so they and everything after are cut to the rounded shape
    // and only the part inside the panel shows.
    g.reduceClipRegion (shape);

    drawPanelShadow (g, bounds, corner, style.shadow1);
    drawPanelShadow (g, bounds, corner, style.shadow2);

    g.setGradientFill (juce::ColourGradient (style.fillTop, bounds.getX(), bounds.getY(), style.fillBottom, bounds.getX(), bounds.getBottom(), false));
    g.fillRoundedRectangle (bounds, corner);

    // Example with height 100: inner height is 97; the highlight covers 46 px from the top inset
    // and the shade the last 52 px, so they overlap by about 1 px.
    const auto highlightHeight = juce::jmin (innerHeight, 0.46f * bounds.getHeight());
    fillVerticalBand (g, { innerLeft, innerTop, innerWidth, highlightHeight }, style.highlight, style.highlight.withAlpha ((juce::uint8) 0));

    const auto shadeHeight = juce::jmin (innerHeight, 0.52f * bounds.getHeight());
    const auto shadeTop = innerTop + innerHeight - shadeHeight;
    fillVerticalBand (g, { innerLeft, shadeTop, innerWidth, shadeHeight }, style.shade.withAlpha ((juce::uint8) 0), style.shade);

    g.setColour (style.border);
    // The rectangle is inset half a pixel so a 1 px stroke stays within the bounds and the clip.
    g.drawRoundedRectangle (bounds.getX() + 0.5f,
                            bounds.getY() + 0.5f,
                            juce::jmax (bounds.getWidth() - 1.0f, 0.0f),
                            juce::jmax (bounds.getHeight() - 1.0f, 0.0f),
                            corner,
                            style.borderThickness);
}
