#pragma once

#include <juce_core/juce_core.h>

#include <string>

// A text written out once as the steps that the framework's natural comparison
// with case ignored (juce::String::compareNatural (other, false)) walks through,
// in a form whose plain byte order is that comparison's: sorting thousands of
// preset names by their keys costs a fraction of comparing the texts themselves,
// which decodes and case-folds them again at every comparison.
class NaturalOrderKey
{
public:
    explicit NaturalOrderKey (const juce::String& text);

    // Below, at or above zero as the texts' compareNatural (other, false).
    int compare (const NaturalOrderKey& other) const noexcept { return key.compare (other.key); }

private:
    void appendCode (juce::juce_wchar code);

    std::string key; // compared byte by byte
};
