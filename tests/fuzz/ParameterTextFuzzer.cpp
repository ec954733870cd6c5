// Parameter texts as a host or the knobs' text entry hand them over: every
// parameter's getValueForText, the knobs' typed-value parser and the number
// readers behind them, and the leading bytes as a normalised value set by a host.

#include "FuzzSupport.h"
#include "editor/widgets/DecimalNumber.h"
#include "engine/FilterFrequencyRanges.h"
#include "engine/NumberText.h"

#include <cmath>
#include <cstring>

namespace
{
float leadingFloat (const uint8_t* data, size_t size)
{
    float value = 0.0f;
    std::memcpy (&value, data, std::min (size, sizeof (value)));
    return value;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = FuzzSupport::processor();

    if (size > 0)
    {
        const auto hostValue = leadingFloat (data, size);

        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (hostValue);

        FuzzSupport::requireSaneParameters();
    }

    const auto text = FuzzSupport::textOf ({ reinterpret_cast<const char*> (data), size });

    if (! text.has_value())
        return 0;

    for (auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValueForText (*text);
        FuzzSupport::require (std::isfinite (value));
        parameter->setValueNotifyingHost (value);
        parameter->getCurrentValueAsText();
    }

    FuzzSupport::requireSaneParameters();

    const auto typed = parseDecimalNumber (*text);
    FuzzSupport::require (! typed.ok || std::isfinite (typed.value));
    FuzzSupport::require (std::isfinite (parseNumber (*text)));
    NumberText::readLeadingNumber (*text);
    NumberText::readSwitch (*text);
    return 0;
}
