#pragma once

#include "engine/BrasswickZRXAudioProcessor.h"

#include <cstdint>
#include <string_view>

// The entry point libFuzzer calls with each input; every target defines it.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size);

// What every fuzz target shares: one processor for the whole fuzzing process,
// living in a home folder of its own (its preset store writes there) with the
// framework's message manager, and the checks that end the run on a finding.
namespace FuzzSupport
{
BrasswickZRXAudioProcessor& processor();

// The bytes as text, or nothing when they are not strict UTF-8: text from a host
// or a file reaches the loaders only after that check.
std::optional<juce::String> textOf (std::string_view bytes);

// Stops the process (a finding for the fuzzer) when the condition does not hold.
void require (bool condition);

// Every parameter's normalised and raw value is finite and in range.
void requireSaneParameters();
} // namespace FuzzSupport
