/*
 * Implements stack blur for 1-, 3- and 4-channel images: every row, then every column, runs
 * through one reused LineBlur. LineBlur holds a circular stack of 2r + 1 pixels and three running
 * sums, so each output pixel costs the same work whatever the radius. The window weights rise from
 * 1 at its edges to r + 1 at the centre, adding up to (r + 1)^2, and that division becomes a
 * multiply and shift from tables computed at compile time. Pixels past either end of a line read
 * as copies of the end pixel.
 */
#include "StackBlur.h"

#include <array>

namespace
{
constexpr unsigned int minimumRadius = 2;
constexpr unsigned int maximumRadius = 254;

// The classic tables: for the divisor d = (r + 1)^2 the shift is the smallest
// one with 2^shift > 256 d, and the multiplier is 2^shift / d rounded up, so a
// flat area keeps its value exactly.
struct Tables
{
    // Indexed by radius 0..254.
    std::array<juce::uint32, maximumRadius + 1> multipliers {};
    std::array<int, maximumRadius + 1> shifts {};

    constexpr Tables()
    {
        for (unsigned int radius = 0; radius <= maximumRadius; ++radius)
        {
            // Example for radius 2: divisor 9 and 256 x 9 = 2304, so the shift is 12 (4096) and
            // the multiplier is ceil (4096 / 9) = 456; a flat 255 sums to 2295, and 2295 x 456 >>
            // 12 gives 255.
            const auto divisor = (juce::uint64) (radius + 1) * (radius + 1);
            int shift = 0;

            while ((juce::uint64 (1) << shift) <= 256 * divisor)
                ++shift;

            shifts[radius] = shift;
            multipliers[radius] = (juce::uint32) (((juce::uint64 (1) << shift) + divisor - 1) / divisor);
        }
    }
};

// constexpr, so the tables are filled in at compile time.
constexpr Tables tables;

// One row or one column of pixels of a given channel count.
struct Line
{
    juce::uint8* first;
    int length;
    // Bytes between one pixel of the line and the next: the pixel stride for a row, the line
    // stride for a column.
    int stride;

    juce::uint8* pixel (int index) const { return first + index * stride; }
};

template <size_t channels>
class LineBlur
{
public:
    // The radius indexes the tables, so it must be 254 or less; stackBlur clamps it before
    // constructing.
    explicit LineBlur (unsigned int radiusToUse)
        : radius ((int) radiusToUse)
        , stackSize (2 * (int) radiusToUse + 1)
        , multiplier (tables.multipliers[radiusToUse])
        , shift (tables.shifts[radiusToUse])
        , stack ((size_t) stackSize)
    {
    }

    void blur (const Line& line)
    {
        // For a one-pixel line last is 0 and every read returns pixel 0.
        const auto last = line.length - 1;
        Sums sum {}, sumIn {}, sumOut {};

        // Example for r = 2: slots 0..2 hold pixel 0 with weights 1, 2, 3, and the next loop puts
        // pixels 1 and 2 in slots 3..4 with weights 2, 1, giving a total weight of 9.
        for (int i = 0; i <= radius; ++i)
        {
            const auto pixel = load (line.pixel (0));
            stack[(size_t) i] = pixel;
            addWeighted (sum, pixel, (juce::uint64) (i + 1));
            add (sumOut, pixel);
        }

        for (int i = 1; i <= radius; ++i)
        {
            const auto pixel = load (line.pixel (juce::jmin (i, last)));
            stack[(size_t) (i + radius)] = pixel;
            addWeighted (sum, pixel, (juce::uint64) (radius + 1 - i));
            add (sumIn, pixel);
        }

        // The centre slot is r, and sourceIndex is the last pixel already in the stack.
        auto stackPointer = radius;
        auto sourceIndex = juce::jmin (radius, last);

        for (int i = 0; i < line.length; ++i)
        {
            // Writing in place works because every later load reads an index above i; only the
            // final iteration reloads the pixel just written, and its sums are never stored.
            store (line.pixel (i), sum);
            subtract (sum, sumOut);

            // The slot r places behind the centre holds the oldest pixel, which leaves the window
            // now.
            auto stackStart = stackPointer + stackSize - radius;

            if (stackStart >= stackSize)
                stackStart -= stackSize;

            auto& leaving = stack[(size_t) stackStart];
            subtract (sumOut, leaving);

            // sourceIndex stops at the last pixel, so the end pixel is repeated past the border.
            if (sourceIndex < last)
                ++sourceIndex;

            leaving = load (line.pixel (sourceIndex));
            add (sumIn, leaving);
            add (sum, sumIn);

            if (++stackPointer >= stackSize)
                stackPointer = 0;

            const auto& centre = stack[(size_t) stackPointer];
            // The new centre pixel moves from the incoming side of the sums to the outgoing side.
            add (sumOut, centre);
            subtract (sumIn, centre);
        }
    }

private:
    using Pixel = std::array<juce::uint8, channels>;
    using Sums = std::array<juce::uint64, channels>;

    static Pixel load (const juce::uint8* source)
    {
        Pixel pixel;
        std::copy (source, source + channels, pixel.begin());
        return pixel;
    }

    void store (juce::uint8* destination, const Sums& sum) const
    {
        for (size_t c = 0; c < channels; ++c)
            destination[c] = (juce::uint8) ((sum[c] * multiplier) >> shift);
    }

    static void add (Sums& sums, const Pixel& pixel)
    {
        for (size_t c = 0; c < channels; ++c)
            sums[c] += pixel[c];
    }

    static void addWeighted (Sums& sums, const Pixel& pixel, juce::uint64 weight)
    {
        for (size_t c = 0; c < channels; ++c)
            sums[c] += pixel[c] * weight;
    }

    static void subtract (Sums& sums, const Pixel& pixel)
    {
        for (size_t c = 0; c < channels; ++c)
            sums[c] -= pixel[c];
    }

    static void add (Sums& sums, const Sums& other)
    {
        for (size_t c = 0; c < channels; ++c)
            sums[c] += other[c];
    }

    static void subtract (Sums& sums, const Sums& other)
    {
        for (size_t c = 0; c < channels; ++c)
            sums[c] -= other[c];
    }

    const int radius, stackSize;
    const juce::uint32 multiplier;
    const int shift;
    std::vector<Pixel> stack;
};

template <size_t channels>
void stackBlur (juce::Image& image, juce::Image::PixelFormat expectedFormat, unsigned int radius)
{
    // An invalid image or a wrong format asserts in debug builds and returns with the image
    // unchanged.
    if (! image.isValid() || image.getFormat() != expectedFormat)
    {
        jassertfalse;
        return;
    }

    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    // LineBlur reads channels consecutive bytes per pixel, so the pixel stride must equal the
    // channel count.
    jassert (data.pixelStride == (int) channels);

    LineBlur<channels> lineBlur (juce::jlimit (minimumRadius, maximumRadius, radius));

    for (int y = 0; y < data.height; ++y)
        lineBlur.blur ({ data.getLinePointer (y), data.width, data.pixelStride });

    // Columns read the output of the row pass, one line stride apart.
    for (int x = 0; x < data.width; ++x)
        lineBlur.blur ({ data.getPixelPointer (x, 0), data.height, data.lineStride });
}
} // namespace

void stackBlurSingleChannel (juce::Image& image, unsigned int radius)
{
    stackBlur<1> (image, juce::Image::SingleChannel, radius);
}

void stackBlurRGB (juce::Image& image, unsigned int radius)
{
    stackBlur<3> (image, juce::Image::RGB, radius);
}

void stackBlurARGB (juce::Image& image, unsigned int radius)
{
    stackBlur<4> (image, juce::Image::ARGB, radius);
}

namespace StackBlurTables
{
// Radii above 254 read the last entry; radius 0 gives divisor 1, shift 9 and multiplier 512.
juce::uint32 multiplier (unsigned int radius) { return tables.multipliers[juce::jmin (radius, maximumRadius)]; }
int shift (unsigned int radius) { return tables.shifts[juce::jmin (radius, maximumRadius)]; }
} // namespace StackBlurTables
