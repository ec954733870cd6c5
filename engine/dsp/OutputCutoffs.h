#pragma once

// The output filters' cut-off parameters snapped to whole hertz, with their "off"
// ends: a low cut below 10 Hz and a high cut above 20 kHz switch the filter out.
float snapLowCutFrequency (float value);
float snapHighCutFrequency (float value);
bool isLowCutActive (float value);
bool isHighCutActive (float value);

// The frequency a filter runs at: the snapped cut-off while active, else the end of
// the travel it rests at. Both stay below 0.49 of the sample rate, where the
// state-variable filters are still stable.
float effectiveLowCutFrequency (float value, float sampleRate);
float effectiveHighCutFrequency (float value, float sampleRate);
