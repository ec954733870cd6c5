/*
 * These functions edit parameter trees, which are PARAM children each holding an id and a value,
 * checking them against the fixed list of parameter ids and the store's ranges and defaults.
 * stripSlotExclusions chains three of them in an order that matters. First the rebuild keeps at
 * most one entry per id. Then the fill finds that entry or adds one with the default. The bypass
 * entry is dropped last. readValuesAsNumbers and resetTreeToDefaults walk the tree at every depth;
 * the others only look at direct children.
 */
#include "engine/state/ParameterTrees.h"

#include "engine/NumberText.h"
#include "engine/ParameterLayout.h"

#include <algorithm>
#include <cmath>

namespace ParameterTrees
{
namespace
{
bool isParamWithId (const juce::ValueTree& node, const juce::String& id)
{
    // Both the type and the id must match, so an element of another type that names the id does
    // not count here.
    return node.hasType (paramType) && node.getProperty (idProperty).toString() == id;
}

bool isParameterId (const juce::String& id)
{
    return std::any_of (ParameterIds::all.begin(), ParameterIds::all.end(), [&] (const char* candidate)
                        { return id == candidate; });
}

float defaultValueOf (const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    // The store's default is normalised; it is clamped to 0..1, mapped into the real range and
    // snapped to a legal step, so the tree gets a plain value.
    const auto normalised = juce::jlimit (0.0f, 1.0f, parameter.getDefaultValue());
    return range.snapToLegalValue (range.convertFrom0to1 (normalised));
}
} // namespace

void stripSlotExclusions (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
{
    keepSlotContent (tree);
    giveEveryParameterAValue (tree, parameters);
    removeParamWithId (tree, ParameterIds::bypassOn);
}

void keepSlotContent (juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;

    // A fresh tree of the same type is built and then assigned over the old one, so other
    // properties and all other children are dropped.
    juce::ValueTree kept (tree.getType());

    if (tree.hasProperty (filterOffSentinelsVersionId))
        kept.setProperty (filterOffSentinelsVersionId, 1, nullptr);

    for (const auto& child : tree)
    {
        const auto id = child.getProperty (idProperty).toString();

        // Unknown ids and ids already kept are skipped, so the first child wins. A child of any
        // type that names a known id comes out as a PARAM.
        if (! isParameterId (id) || kept.getChildWithProperty (idProperty, id).isValid())
            continue;

        juce::ValueTree param (paramType);
        param.setProperty (idProperty, id, nullptr);

        if (child.hasProperty (valueProperty))
            param.setProperty (valueProperty, child[valueProperty], nullptr);

        kept.appendChild (param, nullptr);
    }

    tree = kept;
}

void removeParamWithId (juce::ValueTree& tree, const juce::String& id)
{
    // Runs backwards so that removing child i does not shift the children not yet visited.
    for (auto i = tree.getNumChildren(); --i >= 0;)
        if (isParamWithId (tree.getChild (i), id))
            tree.removeChild (i, nullptr);
}

bool carryOverParam (const juce::ValueTree& current, juce::ValueTree& loaded, const juce::String& id)
{
    // The loaded entries are removed even when current has none, which is the case that returns
    // false.
    removeParamWithId (loaded, id);

    for (const auto& child : current)
    {
        if (isParamWithId (child, id))
        {
            loaded.appendChild (child.createCopy(), nullptr);
            return true;
        }
    }

    return false;
}

void resetTreeToDefaults (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
{
    for (auto child : tree)
    {
        if (child.hasType (paramType))
        {
            // Ids the store does not know keep their values; the recursion reaches PARAMs at any
            // depth.
            if (auto* parameter = parameters.getParameter (child.getProperty (idProperty).toString()))
                child.setProperty (valueProperty, defaultValueOf (*parameter), nullptr);
        }

        resetTreeToDefaults (child, parameters);
    }
}

void readValuesAsNumbers (juce::ValueTree& tree)
{
    for (auto i = tree.getNumChildren(); --i >= 0;)
    {
        auto child = tree.getChild (i);

        if (child.hasProperty (valueProperty))
        {
            const auto value = NumberText::readLeadingNumber (child.getProperty (valueProperty).toString());

            // The check is made on the float cast, so a number that is finite as a double but
            // beyond float range is also removed.
            if (! std::isfinite ((float) value))
            {
                tree.removeChild (i, nullptr);
                continue;
            }

            child.setProperty (valueProperty, value, nullptr);
        }

        // Only children that stayed are visited, with their values already converted.
        readValuesAsNumbers (child);
    }
}

void giveEveryParameterAValue (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
{
    if (! tree.isValid())
        return;

    for (const auto* id : ParameterIds::all)
    {
        const auto* parameter = parameters.getParameter (id);

        if (parameter == nullptr)
            continue;

        juce::ValueTree taken;

        // The backward scan meets the last child naming the id first and keeps it; every earlier
        // one is removed as the scan moves down.
        for (auto i = tree.getNumChildren(); --i >= 0;)
        {
            if (tree.getChild (i).getProperty (idProperty).toString() != id)
                continue;

            if (taken.isValid())
                tree.removeChild (i, nullptr);
            else
                taken = tree.getChild (i);
        }

        if (! taken.isValid())
        {
            taken = juce::ValueTree (paramType);
            taken.setProperty (idProperty, id, nullptr);
            tree.appendChild (taken, nullptr);
        }

        // An existing value is kept even when it is out of range; holdValuesInRange is what clamps
        // it.
        if (! taken.hasProperty (valueProperty))
            taken.setProperty (valueProperty, defaultValueOf (*parameter), nullptr);
    }
}

void holdValuesInRange (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
{
    for (auto child : tree)
    {
        auto* parameter = child.hasType (paramType) ? parameters.getParameter (child.getProperty (idProperty).toString()) : nullptr;

        if (parameter == nullptr || ! child.hasProperty (valueProperty))
            continue;

        const auto& range = parameter->getNormalisableRange();
        const auto value = (float) child.getProperty (valueProperty);

        // Only values past an end are rewritten, to the nearest end of the range.
        if (value < range.start || value > range.end)
            child.setProperty (valueProperty, juce::jlimit (range.start, range.end, value), nullptr);
    }
}

bool treeToBinary (const juce::ValueTree& tree, juce::MemoryBlock& out)
{
    // out is emptied first, so a tree that gives no XML returns false with nothing in out.
    out.reset();

    if (auto xml = tree.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, out);

    return ! out.isEmpty();
}
} // namespace ParameterTrees
