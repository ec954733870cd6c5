#include "NaturalOrderKey.h"

#include <array>
#include <cstring>

// The comparison walks both texts together. Leading white space counts for
// nothing; later, a run of white space counts as one step that comes after the
// end of the text and before any character. Characters compare in upper case,
// those that are neither letters nor digits before those that are, then by code.
// Where both texts reach a run of digits (starting at '0' to '9'), the runs
// compare as numbers, the longer being the larger, unless either starts with '0':
// then digit by digit, the shorter being the smaller when it starts the other,
// which puts a run that starts with '0' before one that does not.
//
// The key writes each step as a kind byte and what follows it, codes in an
// order-keeping variable length (as UTF-8 does). White space is its kind alone.
// A character is its kind (letter or digit, or not) and its upper-case code. A
// digit run is a letter or digit whose code is '0' or '1', so that it sits among
// the characters where its digits would (no other character is a digit); then
// come its digits and a closing 0 byte when it starts with '0', else its length
// in four bytes and its digits.

namespace
{
constexpr char whiteSpaceKind = 1;
constexpr char otherCharacterKind = 2;
constexpr char letterOrDigitKind = 3;

struct CharacterStep
{
    bool isWhiteSpace = false;
    char kind = otherCharacterKind;
    juce::juce_wchar upperCase = 0;
};

CharacterStep stepFor (juce::juce_wchar character)
{
    const auto upperCase = juce::CharacterFunctions::toUpperCase (character);
    return { juce::CharacterFunctions::isWhitespace (character),
             juce::CharacterFunctions::isLetterOrDigit (upperCase) ? letterOrDigitKind : otherCharacterKind,
             upperCase };
}

// Worked out once by the same functions for the first 128 characters.
CharacterStep stepOf (juce::juce_wchar character)
{
    static const auto asciiSteps = []
    {
        std::array<CharacterStep, 128> steps {};

        for (juce::juce_wchar c = 0; c < 128; ++c)
            steps[(size_t) c] = stepFor (c);

        return steps;
    }();

    return character < 128 ? asciiSteps[(size_t) character] : stepFor (character);
}
} // namespace

NaturalOrderKey::NaturalOrderKey (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    key.reserve (2 * std::strlen (text.toRawUTF8()));

    while (! p.isEmpty())
    {
        if (p.isDigit())
        {
            // A run goes on over whatever the platform calls a digit.
            const auto start = p;
            juce::uint32 length = 0;

            while (juce::CharacterFunctions::isDigit (*p))
            {
                ++p;
                ++length;
            }

            const auto startsWithZero = *start == '0';
            key.push_back (letterOrDigitKind);
            key.push_back (startsWithZero ? '0' : '1');

            if (! startsWithZero)
                for (const auto shift : { 24, 16, 8, 0 })
                    key.push_back ((char) (length >> shift));

            for (auto digit = start; digit != p;)
                appendCode (digit.getAndAdvance());

            if (startsWithZero)
                key.push_back (0);

            continue;
        }

        const auto step = stepOf (p.getAndAdvance());

        if (step.isWhiteSpace)
        {
            key.push_back (whiteSpaceKind);
            p = p.findEndOfWhitespace();
        }
        else
        {
            key.push_back (step.kind);
            appendCode (step.upperCase);
        }
    }
}

// UTF-8's scheme, carried on to every 32-bit code: bytes compare as codes do.
void NaturalOrderKey::appendCode (juce::juce_wchar code)
{
    const auto value = (juce::uint32) code;

    if (value < 0x80)
    {
        key.push_back ((char) value);
        return;
    }

    int continuationBytes = 1;

    while (continuationBytes < 6 && value >= (juce::uint32 (1) << (6 * continuationBytes + 6 - continuationBytes)))
        ++continuationBytes;

    const auto leadMarker = (unsigned char) (0xff00 >> (continuationBytes + 1));
    key.push_back ((char) (leadMarker | (unsigned char) ((juce::uint64) value >> (6 * continuationBytes))));

    for (int i = continuationBytes - 1; i >= 0; --i)
        key.push_back ((char) (0x80 | ((value >> (6 * i)) & 0x3f)));
}
