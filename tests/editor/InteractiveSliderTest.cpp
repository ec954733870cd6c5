/*
 * Tests InteractiveSlider's drag, value text and typed-value rules, and the LumoLookAndFeel knob
 * images it paints with. makeKnob builds a 64×64 rotary knob from a KnobSetup, whose percent and
 * integer flags become the "percentDisplay" and "integerDisplay" properties. dragValue then feeds
 * it synthetic mouse events that press at the centre, move in steps and release. The text tests
 * call getTextFromValue and getValueFromText directly. The parsing tests compare
 * parseDecimalNumber and the knob with strtod, both in the C locale and under a decimal-comma
 * locale. The image tests check the knob transform's geometry and render the knobs to files.
 */
#include "editor/lookandfeel/LumoLookAndFeel.h"
#include "editor/support/WidgetTestSupport.h"
#include "editor/widgets/DecimalNumber.h"
#include "editor/widgets/InteractiveSlider.h"
#include "engine/FilterFrequencyRanges.h"
#include "support/DrivenClock.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{
struct KnobSetup
{
    // The defaults give a 0 to 1 knob at its middle; a case sets only the fields it needs.
    double start = 0.0, end = 1.0, value = 0.5;
    juce::String suffix = {};
    bool percent = false, integer = false;
};

std::unique_ptr<InteractiveSlider> makeKnob (const KnobSetup& setup)
{
    auto knob = std::make_unique<InteractiveSlider>();
    knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob->setRange (setup.start, setup.end);
    // dontSendNotification sets the start value without calling any listener.
    knob->setValue (setup.value, juce::dontSendNotification);
    knob->setTextValueSuffix (setup.suffix);
    knob->getProperties().set ("percentDisplay", setup.percent);
    knob->getProperties().set ("integerDisplay", setup.integer);
    // The 64×64 size puts the centre at (32, 32), where dragValue presses.
    knob->setSize (64, 64);
    knob->setVisible (true);
    return knob;
}

// Both sets hold the left button down, as a drag needs; shift adds only the Shift key.
const auto shift = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
const auto plain = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

// Presses at the centre, then moves by each step in turn, with or without Shift.
struct DragStep
{
    float dx, dy;
    bool withShift;
};

// shiftAtPress chooses the modifiers of the press alone; each step carries its own.
double dragValue (InteractiveSlider& knob, std::initializer_list<DragStep> steps, bool shiftAtPress = false)
{
    const juce::Point<float> centre (32.0f, 32.0f);
    auto position = centre;
    knob.mouseDown (makeMouseEvent (knob, position, shiftAtPress ? shift : plain, centre));

    for (const auto& step : steps)
    {
        position += { step.dx, step.dy };
        knob.mouseDrag (makeMouseEvent (knob, position, step.withShift ? shift : plain, centre));
    }

    // The value is read before mouseUp, so it is the value the drag reached.
    const auto value = knob.getValue();
    knob.mouseUp (makeMouseEvent (knob, position, {}, centre));
    return value;
}
} // namespace

TEST (InteractiveSlider, DragCoversTheRangeIn500PixelsOr4000WithShift)
{
    auto knob = makeKnob ({ 0.0, 1.0, 0.3 });
    // 100 px of a plain drag moves 0.2 of the range, so the whole range takes 500 px. With Shift,
    // 100 px moves 0.025, so it takes 4000 px.
    EXPECT_NEAR (dragValue (*knob, { { 100.0f, 0.0f, false } }), 0.5, 1e-9);

    knob->setValue (0.3);
    EXPECT_NEAR (dragValue (*knob, { { 0.0f, -50.0f, false } }), 0.4, 1e-9) << "upwards counts as well";

    knob->setValue (0.3);
    EXPECT_NEAR (dragValue (*knob, { { 100.0f, 0.0f, true } }, true), 0.325, 1e-9);

    knob->setValue (0.3);
    // 2000 px would add 4.0, but the value stops at the range end of 1.0.
    EXPECT_NEAR (dragValue (*knob, { { 2000.0f, 0.0f, false } }), 1.0, 1e-9) << "clamped at the end";
}

TEST (InteractiveSlider, ShiftMidDragScalesOnlyTheLaterMovement)
{
    struct Case
    {
        const char* name;
        std::initializer_list<DragStep> steps;
        double expected;
    };

    const Case cases[] = {
        // 100 px plain (+0.2), Shift pressed without moving, 100 px fine (+0.025).
        { "press Shift", { { 100.0f, 0.0f, false }, { 0.0f, 0.0f, true }, { 100.0f, 0.0f, true } }, 0.3 + 0.2 + 0.025 },
        // Shift pressed on a moving event: that event's movement is already fine.
        { "press Shift while moving", { { 100.0f, 0.0f, false }, { 40.0f, 0.0f, true } }, 0.3 + 0.2 + 0.01 },
        // 400 px fine (+0.1), Shift released, 50 px plain (+0.1).
        { "release Shift", { { 400.0f, 0.0f, true }, { 0.0f, 0.0f, false }, { 50.0f, 0.0f, false } }, 0.3 + 0.1 + 0.1 },
        // Upwards drags rebase the same way.
        { "vertical", { { 0.0f, -100.0f, false }, { 0.0f, -200.0f, true } }, 0.3 + 0.2 + 0.05 },
        // Past the end: the fine drag starts from the end, not from the overshoot.
        { "from the end", { { 600.0f, 0.0f, false }, { -400.0f, 0.0f, true } }, 0.9 },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        auto knob = makeKnob ({ 0.0, 1.0, 0.3 });
        EXPECT_NEAR (dragValue (*knob, testCase.steps), testCase.expected, 1e-6);
    }
}

TEST (InteractiveSlider, ShiftChangeNeverMovesTheValue)
{
    // Each rotary drag style must keep the value when Shift changes during a drag.
    for (auto style : { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::RotaryHorizontalDrag, juce::Slider::RotaryVerticalDrag })
    {
        SCOPED_TRACE (style);
        auto knob = makeKnob ({ -12.0, 12.0, 0.0 });
        knob->setSliderStyle (style);

        const juce::Point<float> centre (32.0f, 32.0f);
        knob->mouseDown (makeMouseEvent (*knob, centre, plain, centre));
        // 60 px right and 60 px up, so a move counts under each style. On the −12 to 12 range this
        // must lift the value past 2.0.
        knob->mouseDrag (makeMouseEvent (*knob, centre + juce::Point<float> (60.0f, -60.0f), plain, centre));
        const auto before = knob->getValue();
        ASSERT_GT (before, 2.0);

        // Each event repeats the same position and only toggles Shift, so any change of value
        // would come from the rebase alone.
        for (auto mods : { shift, plain, shift })
        {
            knob->mouseDrag (makeMouseEvent (*knob, centre + juce::Point<float> (60.0f, -60.0f), mods, centre));
            EXPECT_DOUBLE_EQ (knob->getValue(), before);
        }

        knob->mouseUp (makeMouseEvent (*knob, centre, {}, centre));
    }
}

TEST (InteractiveSlider, ValueTextShowsWhileHeldThenFades)
{
    // DrivenClock sets the time the slider reads, so the fade is checked at exact milliseconds.
    DrivenClock clock;
    auto knob = makeKnob ({ 0.0, 1.0, 0.5 });
    EXPECT_FLOAT_EQ (knob->getValueTextAlpha(), 0.0f);

    knob->mouseDown (makeMouseEvent (*knob, { 32.0f, 32.0f }));
    EXPECT_FLOAT_EQ (knob->getValueTextAlpha(), 1.0f);
    knob->mouseUp (makeMouseEvent (*knob, { 32.0f, 32.0f }, {}));
    // Releasing the button does not dim the text; the hold time starts at release.
    EXPECT_FLOAT_EQ (knob->getValueTextAlpha(), 1.0f);
    const auto released = clock.now();

    auto alphaAfter = [&] (juce::uint32 ms)
    {
        clock.advanceTo (released + ms);
        knob->timerCallback();
        return knob->getValueTextAlpha();
    };

    // Held for 1.5 s: a tick before then changes nothing, the first one after
    // starts the fade, which takes the text away linearly over half a second.
    EXPECT_FLOAT_EQ (alphaAfter (1499), 1.0f);
    EXPECT_FLOAT_EQ (alphaAfter (1500), 1.0f);
    // The fade runs from 1.0 at 1500 ms to 0.0 at 2000 ms, so at 1750 ms the alpha is halfway,
    // 0.5.
    EXPECT_NEAR (alphaAfter (1750), 0.5f, 1.0e-4f);

    // A press during the fade brings it straight back.
    knob->mouseDown (makeMouseEvent (*knob, { 32.0f, 32.0f }));
    EXPECT_FLOAT_EQ (knob->getValueTextAlpha(), 1.0f);
    clock.advance (1000);
    runMessageLoopFor (50);
    // Even after 1000 ms and a running message loop the text stays full while the button is down.
    EXPECT_FLOAT_EQ (knob->getValueTextAlpha(), 1.0f) << "no timer runs while the button is held";

    // The fade's own ticks end it.
    knob->mouseUp (makeMouseEvent (*knob, { 32.0f, 32.0f }, {}));
    clock.advance (1500);
    knob->timerCallback();
    clock.advance (500);
    // After the 1500 ms hold and 500 ms more, the slider's own timer ticks must reach zero alpha
    // within the message loop.
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return knob->getValueTextAlpha() <= 0.0f; }));
}

TEST (InteractiveSlider, ValueTextFollowsTheDisplayRules)
{
    struct Case
    {
        const char* name;
        KnobSetup setup;
        const char* expected;
    };

    // Percent scales 0 to 1 by 100, and integer drops the decimals. A range past one, like 50 to
    // 150, is shown unscaled with its suffix. Percent on 0 to 2 shows the raw value with two
    // decimals. −0.001 shows as 0.00 and never as −0.00.
    const Case cases[] = {
        { "percent and integer", { 0.0, 1.0, 0.5, {}, true, true }, "50" },
        { "percent", { 0.0, 1.0, 0.5, {}, true, false }, "50.00" },
        { "plain two decimals", { 0.0, 5.0, 1.234 }, "1.23" },
        { "range past one keeps scale 1", { 50.0, 150.0, 100.0, "%", true, true }, "100%" },
        { "percent on 0..2 shows raw", { 0.0, 2.0, 0.5, {}, true, false }, "0.50" },
        { "no negative zero", { -12.0, 12.0, -0.001, " dB" }, "0.00 dB" },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        auto knob = makeKnob (testCase.setup);
        EXPECT_EQ (knob->getTextFromValue (knob->getValue()), testCase.expected);
    }

    // A parameter's own text wins, without suffix.
    auto lowCut = makeKnob ({ 0.0, 20000.0, 0.0, "Hz", false, true });
    // textFromValueFunction replaces the display rules, so 0 reads OFF without the Hz suffix.
    lowCut->textFromValueFunction = [] (double value)
    { return value <= 0.0 ? juce::String ("OFF") : juce::String (juce::roundToInt (value)); };
    EXPECT_EQ (lowCut->getTextFromValue (0.0), "OFF");
}

TEST (InteractiveSlider, TypedValuesTable)
{
    struct Case
    {
        const char* name;
        KnobSetup setup;
        const char* typed;
        double expected;
    };

    const KnobSetup percentInteger { 0.0, 1.0, 0.5, {}, true, true };
    const KnobSetup percentOnly { 0.0, 1.0, 0.5, {}, true, false };
    const KnobSetup plainFive { 0.0, 5.0, 1.234 };
    const KnobSetup trafo { 50.0, 150.0, 100.0, "%", true, true };
    const KnobSetup times { 0.0, 5.0, 1.0, "x" };
    const KnobSetup gain { -12.0, 12.0, 3.0, " dB" };
    const KnobSetup lowCut { 0.0, 20000.0, 500.0, {}, false, true };

    // Percent knobs read typed percent: integer display rounds 73.6 to 74 (0.74), while a
    // percent-only knob cuts 55.59 to 55 (0.55). Plain values keep two decimals cut toward zero
    // (2.349 → 2.34, −6.509 → −6.5). Results are clamped to the range, and the suffix and % are
    // accepted in any case. Text that is not one decimal number, such as an exponent, two points
    // or signs, letters or only the suffix, leaves the knob's current value.
    const Case cases[] = {
        { "percent whole", percentInteger, "73", 0.73 },
        { "percent rounds", percentInteger, "73.6", 0.74 },
        { "percent cuts decimals", percentOnly, "55.59", 0.55 },
        { "percent sign", percentOnly, " 40 % ", 0.40 },
        { "comma decimal", plainFive, "2,5", 2.5 },
        { "two decimals as typed", plainFive, "0.29", 0.29 },
        { "cut toward zero", plainFive, "2.349", 2.34 },
        { "percent whole as typed", percentOnly, "29", 0.29 },
        { "units", trafo, "120%", 120.0 },
        { "clamped to the end", trafo, "200", 150.0 },
        { "clamped to the start", trafo, "-5", 50.0 },
        { "suffix ignoring case", times, "2.5X", 2.5 },
        { "suffix with a space", gain, "-6.5 dB", -6.5 },
        { "negative cut toward zero", gain, "-6.509", -6.5 },
        { "plus sign", plainFive, "+3", 3.0 },
        { "trailing point", plainFive, "3.", 3.0 },
        { "leading point", plainFive, ".5", 0.5 },
        { "huge integer", lowCut, "3000000000", 20000.0 },
        { "huge negative integer", lowCut, "-3000000000", 0.0 },
        { "huge with decimals", plainFive, "123456789012345678901234567890.5", 5.0 },
        { "off is not a number", lowCut, "OFF", 500.0 },
        { "exponent", plainFive, "1e3", 1.234 },
        { "two points", plainFive, "1.2.3", 1.234 },
        { "point and comma", plainFive, "1,2.3", 1.234 },
        { "two commas", plainFive, "1,2,3", 1.234 },
        { "two signs", plainFive, "--1", 1.234 },
        { "inner sign", plainFive, "1-2", 1.234 },
        { "inner space", plainFive, "1 2", 1.234 },
        { "letters", plainFive, "abc", 1.234 },
        { "lone sign", plainFive, "-", 1.234 },
        { "lone point", plainFive, ".", 1.234 },
        { "empty", plainFive, "   ", 1.234 },
        { "only the suffix", gain, " dB", 3.0 },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        auto knob = makeKnob (testCase.setup);
        // Each knob is fresh, so an input that is rejected must return that setup's start value.
        EXPECT_NEAR (knob->getValueFromText (testCase.typed), testCase.expected, 1e-9) << testCase.typed;
    }
}

namespace
{
// The text of a number of hundredths with two decimals, as a user types it.
juce::String hundredthsText (int hundredths)
{
    const auto magnitude = std::abs (hundredths);
    // The sign is kept apart so that small negatives keep it: −5 gives "-0.05", and 2400 gives
    // "24.00".
    return juce::String (hundredths < 0 ? "-" : "") + juce::String (magnitude / 100) + "." + juce::String (magnitude % 100).paddedLeft ('0', 2);
}

// The double a C library reads from the text: the number exactly as typed.
double asTyped (const juce::String& text)
{
    // strtod reads with the process's numeric locale, which is the C locale unless a test changes
    // it.
    return std::strtod (text.toRawUTF8(), nullptr);
}
} // namespace

TEST (InteractiveSlider, EveryValueTypedWithTwoDecimalsIsStoredAsTyped)
{
    struct Case
    {
        const char* name;
        KnobSetup setup;
        int firstHundredth, lastHundredth;
    };

    // The gain, mix and amount knobs of the editor, each over its whole range.
    const Case cases[] = {
        { "gain", { -24.0, 24.0, 0.0, " dB" }, -2400, 2400 },
        { "mix", { 0.0, 100.0, 50.0, {}, true, false }, 0, 10000 },
        { "amount", { 0.0, 5.0, 1.0, "x" }, 0, 500 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto knob = makeKnob (c.setup);
        // Number of two-decimal values in the range, used only in the failure message.
        const auto count = c.lastHundredth - c.firstHundredth + 1;
        auto wrongTwoDecimals = 0, wrongThreeDecimals = 0;
        juce::String firstWrong;

        for (auto hundredths = c.firstHundredth; hundredths <= c.lastHundredth; ++hundredths)
        {
            // A third decimal is cut toward zero.
            const auto text = hundredthsText (hundredths);

            // text + "9" adds a third decimal, which is cut toward zero, so both texts must give
            // the very double that strtod reads from the two-decimal text: "1.239" must store
            // exactly what "1.23" reads as.
            for (const auto& typed : { text, text + "9" })
            {
                if (juce::exactlyEqual (knob->getValueFromText (typed), asTyped (text)))
                    continue;

                // Picks the counter for the two-decimal or the three-decimal form.
                ++(typed == text ? wrongTwoDecimals : wrongThreeDecimals);

                if (firstWrong.isEmpty())
                    firstWrong = typed + " gives " + juce::String (knob->getValueFromText (typed), 17);
            }
        }

        EXPECT_EQ (wrongTwoDecimals, 0) << "of " << count << "; first: " << firstWrong;
        EXPECT_EQ (wrongThreeDecimals, 0) << "of " << count << "; first: " << firstWrong;
    }

    // A knob shown in percent lands on whole percent: 0 to 100 typed, 0.00 to 1.00 stored.
    auto percent = makeKnob ({ 0.0, 1.0, 0.5, {}, true, false });

    // Typing 73 stores what strtod reads from "0.73", and "73.99" stores the same because a
    // percent-only knob cuts the decimals.
    for (auto whole = 0; whole <= 100; ++whole)
    {
        const auto stored = asTyped (hundredthsText (whole));
        EXPECT_EQ (percent->getValueFromText (juce::String (whole)), stored) << whole;
        EXPECT_EQ (percent->getValueFromText (juce::String (whole) + ".99"), stored) << whole << ".99";
    }
}

TEST (InteractiveSlider, TypedValuesIgnoreTheProcessLocale)
{
    // The string setlocale returns can be overwritten by the next setlocale call, so it is copied
    // before the locale changes.
    const auto* previous = std::setlocale (LC_NUMERIC, nullptr);
    const std::string restore = previous != nullptr ? previous : "C";

    // de_DE.UTF-8 uses a decimal comma, so a parser that went through the process locale would
    // misread "2.5".
    if (std::setlocale (LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no decimal-comma locale installed (tools/setup.sh makes one)";

    const auto twoAndAHalf = parseDecimalNumber ("2.5");
    const auto commaHalf = parseDecimalNumber ("0,5");
    auto knob = makeKnob ({ 0.0, 5.0, 1.0 });
    const auto typed = knob->getValueFromText ("3.75");
    // The locale is restored before any check runs, so a failing check cannot leave the process in
    // the comma locale.
    std::setlocale (LC_NUMERIC, restore.c_str());

    EXPECT_TRUE (twoAndAHalf.ok);
    EXPECT_DOUBLE_EQ (twoAndAHalf.value, 2.5);
    EXPECT_TRUE (commaHalf.ok);
    EXPECT_DOUBLE_EQ (commaHalf.value, 0.5);
    EXPECT_DOUBLE_EQ (typed, 3.75);
}

TEST (InteractiveSlider, DecimalParsingMatchesTheCLibraryInTheCLocale)
{
    // The largest case sits just below the largest double.
    const std::string nearLargest = "1797693134862315" + std::string (293, '0');

    // Signs, leading and trailing points, leading zeros, many digits and a value near the top of
    // the double range must all give the exact double strtod gives.
    for (const std::string text : { "0", "-0", "7", "+7", "7.", ".5", "-.25", "0.1", "0.29", "12345.678901234567", "000123.4500", nearLargest.c_str() })
    {
        SCOPED_TRACE (text);
        const auto parsed = parseDecimalNumber (juce::String (text));
        ASSERT_TRUE (parsed.ok);
        EXPECT_EQ (parsed.value, std::strtod (text.c_str(), nullptr));
    }

    // Out of the double range fails like a range error.
    EXPECT_FALSE (parseDecimalNumber (juce::String::repeatedString ("9", 400)).ok);
}

TEST (InteractiveSlider, KnobImageTurnsWithTheValue)
{
    LumoLookAndFeel lookAndFeel;

    for (const auto& [type, size] : { std::pair<const char*, int> { "red", 256 }, { "orange", 256 }, { "black", 128 }, { "white", 128 } })
    {
        // The red and orange images are 256 pixels wide, the black and white ones 128.
        ASSERT_TRUE (lookAndFeel.knobImages[type].isValid()) << type;
        EXPECT_EQ (lookAndFeel.knobImages[type].getWidth(), size) << type;
    }

    // A second look-and-feel shares the decoded pixels.
    LumoLookAndFeel second;
    // Equal pixel-data pointers show that both look-and-feels hold the same decoded image.
    EXPECT_EQ (juce::Image::BitmapData (second.knobImages["red"], juce::Image::BitmapData::readOnly).data,
               juce::Image::BitmapData (lookAndFeel.knobImages["red"], juce::Image::BitmapData::readOnly).data);

    auto knob = makeKnob ({ 0.0, 1.0, 0.0 });
    knob->setLookAndFeel (&lookAndFeel);
    knob->getProperties().set ("knob_type", "red");
    knob->setSize (128, 128);
    const auto params = knob->getRotaryParameters();

    // The image's top centre, where the pointer sits, lands on the circle at the
    // value's angle.
    const auto& image = lookAndFeel.knobImages["red"];
    for (const auto& [value, angle] : { std::pair<double, float> { 0.0, params.startAngleRadians },
                                        { 0.5, (params.startAngleRadians + params.endAngleRadians) / 2.0f },
                                        { 1.0, params.endAngleRadians } })
    {
        SCOPED_TRACE (value);
        // knobTransform maps the image into the 128×128 bounds turned by the angle. The image
        // centre must land at (64, 64), and its top centre 64 px away at that angle, measured
        // clockwise from straight up: an angle of 0 gives (64, 0).
        const auto transform = LumoLookAndFeel::knobTransform (image, angle, knob->getLocalBounds());
        auto top = juce::Point<float> ((float) image.getWidth() / 2.0f, 0.0f).transformedBy (transform);
        const auto centre = juce::Point<float> ((float) image.getWidth() / 2.0f, (float) image.getHeight() / 2.0f).transformedBy (transform);

        EXPECT_NEAR (centre.x, 64.0f, 1e-3f);
        EXPECT_NEAR (centre.y, 64.0f, 1e-3f);
        EXPECT_NEAR (top.x, 64.0f + 64.0f * std::sin (angle), 1e-3f);
        EXPECT_NEAR (top.y, 64.0f - 64.0f * std::cos (angle), 1e-3f);
    }

    // The painted knob differs between the ends of its travel, and a wide knob
    // is fitted to its height and centred.
    const auto atStart = renderComponent (*knob);
    knob->setValue (1.0);
    const auto atEnd = renderComponent (*knob);
    auto differing = 0;
    // Every second pixel in both directions makes 64 × 64 = 4096 samples, of which more than 100
    // must differ.
    for (int y = 0; y < 128; y += 2)
        for (int x = 0; x < 128; x += 2)
            differing += atStart.getPixelAt (x, y) != atEnd.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 100);

    // A 256-pixel image in a 128×64 box is scaled to 64 tall (0.25) and centred across the width.
    // Its left edge lands at x 32, and its bottom at y 64.
    const auto wide = LumoLookAndFeel::knobTransform (image, 0.0f, { 0, 0, 128, 64 });
    EXPECT_NEAR (juce::Point<float> (0.0f, 0.0f).transformedBy (wide).x, 32.0f, 1e-3f);
    EXPECT_NEAR (juce::Point<float> (256.0f, 256.0f).transformedBy (wide).y, 64.0f, 1e-3f);

    // Unknown types, including a different case, get the framework's knob.
    knob->getProperties().set ("knob_type", "Red");
    const auto fallback = renderComponent (*knob);
    EXPECT_NE (fallback.getPixelAt (64, 64), atEnd.getPixelAt (64, 64));
    // The look-and-feel is detached before the knob outlives it at the end of the scope.
    knob->setLookAndFeel (nullptr);
}

TEST (InteractiveSlider, LooksFinished)
{
    LumoLookAndFeel lookAndFeel;
    juce::Component editor;
    editor.setSize (560, 200);
    editor.setLookAndFeel (&lookAndFeel);

    struct Knob
    {
        const char* type;
        juce::Rectangle<int> bounds;
        float textHeight;
        juce::Colour text;
        KnobSetup setup;
        bool showsValue;
    };

    // Knobs 3 and 4 are the same black dB knob, once showing its value and once not, so their text
    // pixels can be compared.
    const Knob knobs[] = {
        { "red", { 16, 36, 128, 128 }, 26.0f, juce::Colours::white, { 0.0, 1.0, 0.735, {}, true, false }, true },
        { "orange", { 160, 36, 128, 128 }, 26.0f, juce::Colours::white, { 0.0, 1.0, 0.2, {}, true, false }, false },
        { "white", { 304, 68, 64, 64 }, 14.0f, juce::Colours::black, { 0.0, 1.0, 0.64, "%", true, true }, true },
        { "black", { 384, 36, 64, 64 }, 14.0f, juce::Colours::white, { -24.0, 24.0, -3.5, " dB" }, true },
        { "black", { 384, 116, 64, 64 }, 14.0f, juce::Colours::white, { -24.0, 24.0, 6.0, " dB" }, false },
        { "white", { 464, 68, 64, 64 }, 16.0f, juce::Colours::black, { 50.0, 150.0, 120.0, "%", true, true }, true },
    };

    std::vector<std::unique_ptr<InteractiveSlider>> sliders;

    for (const auto& spec : knobs)
    {
        auto& knob = sliders.emplace_back (makeKnob (spec.setup));
        knob->getProperties().set ("knob_type", spec.type);
        // Sets the height of the value text this knob draws.
        knob->valueTextHeight = spec.textHeight;
        knob->setColour (juce::Slider::textBoxTextColourId, spec.text);
        knob->setBounds (spec.bounds);
        editor.addAndMakeVisible (*knob);

        // Only showsValue knobs get resetValueTextFade; the others keep a fresh knob's hidden text
        // (alpha 0, as the fade test shows).
        if (spec.showsValue)
            knob->resetValueTextFade();
    }

    // The image is drawn at twice the editor's size, so regions in editor coordinates are doubled
    // before pixels are read.
    juce::Image image (juce::Image::ARGB, editor.getWidth() * 2, editor.getHeight() * 2, true);
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        fillEditorBackdrop (g, editor.getLocalBounds());
        editor.paintEntireComponent (g, true);
    }

    EXPECT_TRUE (writeRender (image, "knobs").existsAsFile());
    editor.setLookAndFeel (nullptr);

    // A knob showing its value draws the text in its text colour over its middle;
    // the same knob without the text has far fewer pixels of that colour there.
    const auto pixelsOf = [&image] (juce::Rectangle<int> bounds, juce::Colour colour)
    {
        auto count = 0;
        // The middle region is the bounds inset by a fifth of the width and a third of the height,
        // then doubled. The knob at (384, 36, 64, 64) gives (396, 57, 40, 22), which becomes (792,
        // 114, 80, 44) in the image.
        const auto middle = bounds.reduced (bounds.getWidth() / 5, bounds.getHeight() / 3) * 2;

        for (int y = middle.getY(); y < middle.getBottom(); ++y)
            for (int x = middle.getX(); x < middle.getRight(); ++x)
                if (const auto pixel = image.getPixelAt (x, y); std::abs (pixel.getBrightness() - colour.getBrightness()) < 0.04f && pixel.getSaturation() < 0.1f)
                    ++count;

        return count;
    };

    // Black knobs, -3.5 dB shown and 6 dB hidden: white text.
    EXPECT_GT (pixelsOf (knobs[3].bounds, juce::Colours::white), 3 * pixelsOf (knobs[4].bounds, juce::Colours::white) + 20);
    // White knobs show black text.
    EXPECT_GT (pixelsOf (knobs[2].bounds, juce::Colours::black), 20);
}
