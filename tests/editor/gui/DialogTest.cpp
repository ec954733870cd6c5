/*
 * Tests the embedded dialog system on a DialogTestWindow: confirm dialogs, the preset name dialog
 * and a bare EmbeddedDialogHost. Each test opens a dialog on the window's DialogParent through
 * showConfirmDialog, showPresetNameDialog or showEmbeddedDialog. It then drives the dialog with
 * synthetic clicks and keys and checks the layout, the focus, the results delivered and the
 * parent's registration state (openDialogCount, activeDialogHost). ResultLog gathers what
 * callbacks receive, and expectClosed checks that a close leaves nothing registered and that the
 * content is released once the message loop runs. Several checks depend on pumping the message
 * loop, because a Return in the name field closes the dialog only after queued messages are
 * handled.
 */
#include "DialogTestWindow.h"
#include "editor/dialogs/DialogLaunchers.h"
#include "editor/support/WidgetTestSupport.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace KyvDialog;

namespace
{
using SafeComponent = juce::Component::SafePointer<juce::Component>;

// Maps the centre of child's local bounds into parent's coordinates, which is what
// DialogTestWindow::click takes. For the confirm OK button at (102, 136, 128, 32) in the panel at
// (136, 102), the local centre (64, 16) becomes (302, 254).
juce::Point<int> centreInParent (juce::Component& child, juce::Component& parent)
{
    return parent.getLocalPoint (&child, child.getLocalBounds().getCentre());
}

// Results as they arrive, with the state of the dialog at that moment.
struct ResultLog
{
    // Every result in arrival order; tests compare the whole vector, so a duplicate delivery fails
    // them.
    std::vector<int> results;
    // The name dialog's text passed with each result; it stays empty for confirm dialogs.
    std::vector<juce::String> texts;
    // Overwritten by openConfirm's callback on each result.
    bool hostWasShowing = true;
};

// The callback captures log and window by reference, so both must outlive the dialog's close. An
// empty cancelText gives a dialog with a single OK.
void openConfirm (DialogTestWindow& window, ResultLog& log, const juce::String& cancelText = "Cancel")
{
    showConfirmDialog (window.parent.get(), "Delete Preset", "Are you sure?", "Delete", cancelText, [&log, &window] (int result)
                       {
                           log.results.push_back (result);
                           // Requiring openDialogCount == 1 means a result delivered after the
                           // host has unregistered, or while a second dialog is stacked, records
                           // false.
                           log.hostWasShowing = window.topHost() != nullptr && window.topHost()->isShowing() && window.parent->openDialogCount == 1; });
}

void openNameDialog (DialogTestWindow& window, ResultLog& log, const juce::String& initialText = "My Preset")
{
    showPresetNameDialog (window.parent.get(), "Save Preset", "Enter a name for the new preset", initialText, [&log] (int result, const juce::String& text)
                          {
                              log.results.push_back (result);
                              log.texts.push_back (text); });

    // Shown before anyone types: the field's own queued set-up messages arrive first.
    runMessageLoopFor (20);
}

// The first three checks hold immediately after a close. The content may be deleted only after the
// closing event is handled, so the SafePointer is polled until it turns null.
void expectClosed (DialogTestWindow& window, SafeComponent content)
{
    EXPECT_EQ (window.topHost(), nullptr);
    EXPECT_EQ (window.parent->openDialogCount.load(), 0);
    EXPECT_EQ (window.parent->activeDialogHost, nullptr);
    EXPECT_TRUE (runMessageLoopUntil ([&]
                                      { return content == nullptr; }))
        << "the content is released once the closing event has been handled";
}
} // namespace

// The host fills the 752 x 384 parent and the 480 x 180 panel is centred: (752 - 480) / 2 = 136
// and (384 - 180) / 2 = 102.
TEST (ConfirmDialog, ShowsItsTextsCentredOverTheParentWithFocus)
{
    DialogTestWindow window;
    ResultLog log;
    openConfirm (window, log);

    auto* host = window.topHost();
    auto* content = window.topContent<ConfirmContent>();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (host->getBounds(), juce::Rectangle<int> (0, 0, 752, 384));
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (136, 102, 480, 180));
    EXPECT_EQ (window.parent->openDialogCount.load(), 1);
    EXPECT_EQ (window.parent->activeDialogHost, host);
    EXPECT_TRUE (host->hasKeyboardFocus (false));
    // The host draws with the content's own look-and-feel.
    EXPECT_EQ (&host->getLookAndFeel(), &content->dialogLookAndFeel);

    EXPECT_EQ (content->brandLabel.getText(), "KyvDSP  |");
    EXPECT_EQ (content->titleLabel.getText(), "Delete Preset");
    EXPECT_EQ (content->messageLabel.getText(), "Are you sure?");
    EXPECT_EQ (content->messageLabel.getBounds(), juce::Rectangle<int> (14, 46, 452, 68));
    // Button texts are upper-cased from the "Delete" and "Cancel" passed in.
    EXPECT_EQ (content->okButton.getButtonText(), "DELETE");
    EXPECT_EQ (content->cancelButton.getButtonText(), "CANCEL");
    // Two 128-wide buttons with a 20 px gap end at 378, which leaves 102 on each side of the 480
    // panel.
    EXPECT_EQ (content->okButton.getBounds(), juce::Rectangle<int> (102, 136, 128, 32));
    EXPECT_EQ (content->cancelButton.getBounds(), juce::Rectangle<int> (250, 136, 128, 32));
    EXPECT_TRUE (content->cancelButton.isVisible());

    // The brand label takes its text's width, the title the rest of the row.
    const auto brand = content->brandLabel.getBounds();
    EXPECT_EQ (brand.getX(), 12);
    EXPECT_GT (brand.getWidth(), 40);
    EXPECT_EQ (content->titleLabel.getX(), brand.getRight());
    // The title ends 12 px short of the right edge, matching the brand's 12 px left margin.
    EXPECT_EQ (content->titleLabel.getRight(), 480 - 12);
    EXPECT_TRUE (log.results.empty());
}

// Empty OK text becomes "OK" and empty cancel text hides CANCEL. The lone button is centred at
// (480 - 128) / 2 = 176.
TEST (ConfirmDialog, MessageWithoutCancelShowsOneCentredOk)
{
    DialogTestWindow window;
    ResultLog log;
    showConfirmDialog (window.parent.get(), "Invalid Name", "Not valid.", "", "", [&log] (int result)
                       { log.results.push_back (result); });

    auto* content = window.topContent<ConfirmContent>();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->okButton.getButtonText(), "OK");
    EXPECT_FALSE (content->cancelButton.isVisible());
    EXPECT_EQ (content->okButton.getBounds(), juce::Rectangle<int> (176, 136, 128, 32));

    window.press (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (log.results, std::vector<int> { 1 });
}

TEST (ConfirmDialog, EachWayOfClosingDeliversOneResultWhileStillShown)
{
    // Every way of closing, including Escape and Return with modifiers, which must act like the
    // unmodified keys.
    enum class Trigger
    {
        ok,
        cancel,
        escape,
        shiftEscape,
        ctrlEscape,
        returnKey,
        ctrlReturn
    };

    const struct
    {
        Trigger trigger;
        int expected;
        const char* name;
    } cases[] = {
        { Trigger::ok, 1, "OK click" },
        { Trigger::cancel, 0, "Cancel click" },
        { Trigger::escape, 0, "Escape" },
        { Trigger::shiftEscape, 0, "Shift+Escape" },
        { Trigger::ctrlEscape, 0, "Ctrl+Escape" },
        { Trigger::returnKey, 1, "Return" },
        { Trigger::ctrlReturn, 1, "Ctrl+Return" },
    };

    // One window serves every case, so each case also proves that the previous close left the
    // parent clean.
    DialogTestWindow window;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ResultLog log;
        openConfirm (window, log);
        auto* content = window.topContent<ConfirmContent>();
        ASSERT_NE (content, nullptr);
        const SafeComponent safeContent (content);
        // Both centres are taken while the content exists; okCentre is clicked again after the
        // close to aim at where the button was.
        const auto okCentre = centreInParent (content->okButton, *window.parent);
        const auto cancelCentre = centreInParent (content->cancelButton, *window.parent);

        // A click on the dimmed area changes nothing, here or underneath.
        window.click ({ 40, 30 });
        window.click ({ 700, 370 });
        EXPECT_TRUE (log.results.empty());
        // underneathClicks counts clicks that reach the parent's button below the dialog.
        EXPECT_EQ (window.parent->underneathClicks, 0);
        ASSERT_EQ (window.topContent<ConfirmContent>(), content);

        switch (c.trigger)
        {
            case Trigger::ok:
                window.click (okCentre);
                break;
            case Trigger::cancel:
                window.click (cancelCentre);
                break;
            case Trigger::escape:
                window.press (juce::KeyPress (juce::KeyPress::escapeKey));
                break;
            case Trigger::shiftEscape:
                window.press (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0));
                break;
            case Trigger::ctrlEscape:
                window.press (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0));
                break;
            case Trigger::returnKey:
                window.press (juce::KeyPress (juce::KeyPress::returnKey));
                break;
            case Trigger::ctrlReturn:
                window.press (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0));
                break;
        }

        EXPECT_EQ (log.results, std::vector<int> { c.expected });
        EXPECT_TRUE (log.hostWasShowing) << "the result arrives while the dialog is shown and registered";
        // Each case closes its dialog before the next opens one, so openDialogCount must be back
        // at 0.
        expectClosed (window, safeContent);

        // Whatever comes after the close finds nothing left to close.
        window.press (juce::KeyPress (juce::KeyPress::escapeKey));
        window.press (juce::KeyPress (juce::KeyPress::returnKey));
        window.click (okCentre);
        EXPECT_EQ (log.results.size(), 1u);
    }
}

// Calling close again from inside the result callback must not deliver a second result.
TEST (ConfirmDialog, SecondCloseFromInsideTheResultIsIgnored)
{
    DialogTestWindow window;
    std::vector<int> results;
    CloseDialog keptClose;

    // showEmbeddedDialog takes a factory, a set-up step that receives the close function, and a
    // result step.
    showEmbeddedDialog<ConfirmContent> (
        window.parent.get(),
        []
        { return new ConfirmContent ("Title", "Message", "OK", "Cancel"); },
        [&] (ConfirmContent*, juce::Component*, CloseDialog close)
        { keptClose = close; },
        [&] (ConfirmContent*, int result)
        {
            results.push_back (result);
            keptClose (0); // from inside the first one's result step
        });

    // The set-up step has run by the time showEmbeddedDialog returns, so keptClose is already set
    // here.
    ASSERT_TRUE (keptClose);
    keptClose (1);
    EXPECT_EQ (results, std::vector<int> { 1 });
    EXPECT_EQ (window.topHost(), nullptr);

    // A copy of the close function called after the dialog is gone is also ignored.
    keptClose (0); // a surviving copy, later
    EXPECT_EQ (results, std::vector<int> { 1 });
}

// A result callback that opens a new dialog must leave only that one registered, focused and
// counted.
TEST (ConfirmDialog, ResultCallbackOpensTheNextDialog)
{
    DialogTestWindow window;
    ResultLog first, second;
    juce::Component* secondHost = nullptr;

    showConfirmDialog (window.parent.get(), "Overwrite Preset", "\"A\" already exists. Overwrite it?", "Overwrite", "Cancel", [&] (int result)
                       {
                           first.results.push_back (result);
                           // Empty cancelText makes the second dialog an OK-only message.
                           openConfirm (window, second, "");
                           secondHost = window.topHost(); });

    auto* firstContent = window.topContent<ConfirmContent>();
    ASSERT_NE (firstContent, nullptr);
    EXPECT_EQ (firstContent->okButton.getButtonText(), "OVERWRITE");
    const SafeComponent firstHost (window.topHost());

    window.click (centreInParent (firstContent->okButton, *window.parent));
    EXPECT_EQ (first.results, std::vector<int> { 1 });
    // The first host is already deleted when the click returns.
    EXPECT_EQ (firstHost, nullptr);
    ASSERT_NE (secondHost, nullptr);
    EXPECT_EQ (window.topHost(), secondHost);
    EXPECT_EQ (window.parent->openDialogCount.load(), 1);
    EXPECT_EQ (window.parent->activeDialogHost, secondHost);
    EXPECT_TRUE (secondHost->hasKeyboardFocus (false));
    EXPECT_TRUE (second.results.empty());

    window.press (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_EQ (second.results, std::vector<int> { 0 });
    EXPECT_EQ (first.results.size(), 1u);
    EXPECT_EQ (window.parent->openDialogCount.load(), 0);
}

// Runs two teardown orders: the parent's destructor deletes its active host, or the hosts go as
// its children.
TEST (ConfirmDialog, DiscardedWithItsParentWithoutAResult)
{
    for (auto parentDiscards : { true, false })
    {
        SCOPED_TRACE (parentDiscards ? "the parent deletes the open host" : "the host goes with its parent");
        DialogTestWindow window;
        window.parent->discardsOpenDialog = parentDiscards;
        ResultLog confirmLog, nameLog;
        openConfirm (window, confirmLog);
        const SafeComponent confirmContent (window.topContent<ConfirmContent>());
        const SafeComponent confirmHost (window.topHost());

        // A name dialog over it, with a Return already posted from its field.
        openNameDialog (window, nameLog);
        const SafeComponent nameContent (window.topContent<PresetNameContent>());
        ASSERT_NE (nameContent, nullptr);
        EXPECT_EQ (window.parent->openDialogCount.load(), 2);
        // This Return's confirmation is still pending when the parent is destroyed just below.
        window.press (juce::KeyPress (juce::KeyPress::returnKey));

        // In the discarding case the test deletes the confirm host itself, and DialogParent's
        // destructor then deletes the active name host.
        if (parentDiscards)
            delete confirmHost.getComponent(); // as a closing editor discards each dialog it knows

        // Resetting the unique_ptr destroys the parent and every dialog on it.
        window.parent = nullptr;
        EXPECT_EQ (confirmContent, nullptr) << "the content goes with its host, at once";
        EXPECT_EQ (nameContent, nullptr);

        // Pumping lets the pending Return be handled; neither callback may run for a destroyed
        // dialog.
        runMessageLoopFor (30);
        EXPECT_TRUE (confirmLog.results.empty());
        EXPECT_TRUE (nameLog.results.empty());
    }
}

// A null parent, a factory that returns null and no factory at all each open nothing and call
// nothing.
TEST (ConfirmDialog, NoParentOrNoContentShowsNothing)
{
    auto called = false;
    showConfirmDialog (nullptr, "T", "M", "OK", "Cancel", [&] (int)
                       { called = true; });

    DialogTestWindow window;
    showEmbeddedDialog<ConfirmContent> (
        window.parent.get(), []
        { return nullptr; },
        {},
        [&] (ConfirmContent*, int)
        { called = true; });
    showEmbeddedDialog<ConfirmContent> (window.parent.get(), {}, {}, {});

    EXPECT_EQ (window.topHost(), nullptr);
    EXPECT_EQ (window.parent->openDialogCount.load(), 0);
    EXPECT_FALSE (called);
}

// Content with no set-up step still closes on Return with result 1. A confirm with no result
// callback still closes and cleans up on an OK click.
TEST (ConfirmDialog, UnwiredContentClosesOnKeysAndWithoutResultCallback)
{
    DialogTestWindow window;
    std::vector<int> results;
    showEmbeddedDialog<ConfirmContent> (
        window.parent.get(), []
        { return new ConfirmContent ("T", "M", "OK", "Cancel"); },
        {},
        [&] (ConfirmContent*, int result)
        { results.push_back (result); });
    window.press (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (results, std::vector<int> { 1 });

    showConfirmDialog (window.parent.get(), "T", "M", "OK", "", {});
    auto* confirm = window.topContent<ConfirmContent>();
    ASSERT_NE (confirm, nullptr);
    const SafeComponent content (confirm);
    window.click (centreInParent (confirm->okButton, *window.parent));
    expectClosed (window, content);
}

//==============================================================================
TEST (DialogHost, CentresItsContentAndTakesOnlyItsKeys)
{
    auto sized = std::make_unique<TextInputContent> ("T", "P", "line one", false);
    auto* multiLine = sized.get();
    std::vector<int> results;
    // The host is built directly, with no parent and no registration.
    EmbeddedDialogHost host (std::move (sized), [&] (int result)
                             { results.push_back (result); });
    host.setBounds (0, 0, 752, 384);
    // A 640-wide content is centred: (752 - 640) / 2 = 56, at full height.
    EXPECT_EQ (multiLine->getBounds(), juce::Rectangle<int> (56, 0, 640, 384));
    EXPECT_EQ (multiLine->promptLabel.getBounds(), juce::Rectangle<int> (12, 54, 616, 28));
    EXPECT_EQ (multiLine->textEditor.getBounds(), juce::Rectangle<int> (24, 94, 592, 212));
    EXPECT_EQ (multiLine->confirmButton.getBounds(), juce::Rectangle<int> (182, 340, 128, 32));
    EXPECT_EQ (multiLine->cancelButton.getBounds(), juce::Rectangle<int> (330, 340, 128, 32));

    // A block of text takes Return as a line break: only Ctrl+Return confirms.
    EXPECT_FALSE (host.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (host.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (host.keyPressed (juce::KeyPress ('a', {}, 'a')));
    EXPECT_TRUE (results.empty());
    EXPECT_TRUE (host.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (results, std::vector<int> { 1 });

    // With no content and no callback, Return passes through but Escape is still consumed.
    EmbeddedDialogHost empty (nullptr, {});
    EXPECT_FALSE (empty.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (empty.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "consumed even without a callback";

    // A content without a size is shown as 640 x 384.
    EmbeddedDialogHost unsized (std::make_unique<juce::Component>(), {});
    unsized.setBounds (0, 0, 752, 384);
    EXPECT_EQ (unsized.getContent()->getBounds(), juce::Rectangle<int> (56, 0, 640, 384));
}

//==============================================================================
TEST (PresetNameDialog, OpensWithTheWholeNameSelectedInTheFocusedField)
{
    DialogTestWindow window;
    ResultLog log;
    // openNameDialog pumps the loop, so the field's focus and selection are already set.
    openNameDialog (window, log, "Factory Warmth");

    auto* content = window.topContent<PresetNameContent>();
    ASSERT_NE (content, nullptr);
    // Panel 640 x 224, centred at ((752 - 640) / 2, (384 - 224) / 2) = (56, 80).
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (56, 80, 640, 224));
    EXPECT_EQ (content->titleLabel.getText(), "Save Preset");
    EXPECT_EQ (content->promptLabel.getText(), "Enter a name for the new preset");
    EXPECT_EQ (content->promptLabel.getBounds(), juce::Rectangle<int> (12, 86, 616, 16));
    EXPECT_EQ (content->textEditor.getBounds(), juce::Rectangle<int> (24, 116, 592, 32));
    EXPECT_EQ (content->confirmButton.getBounds(), juce::Rectangle<int> (182, 180, 128, 32));
    EXPECT_EQ (content->cancelButton.getBounds(), juce::Rectangle<int> (330, 180, 128, 32));
    EXPECT_EQ (content->confirmButton.getButtonText(), "CONFIRM");
    EXPECT_EQ (content->cancelButton.getButtonText(), "CANCEL");
    EXPECT_FLOAT_EQ (content->promptLabel.getFont().getHeight(), 15.0f);

    EXPECT_TRUE (content->textEditor.hasKeyboardFocus (false));
    // The 14 characters of "Factory Warmth" are all selected.
    EXPECT_EQ (content->textEditor.getHighlightedRegion(), juce::Range<int> (0, 14));
    EXPECT_EQ (content->textEditor.getText(), "Factory Warmth");

    // Typing replaces the selected name at once; Escape stays in the field.
    window.type ("Mine");
    EXPECT_EQ (content->textEditor.getText(), "Mine");
    // Escape in the name field neither closes the dialog nor delivers a result, even after
    // pumping.
    window.press (juce::KeyPress (juce::KeyPress::escapeKey));
    runMessageLoopFor (20);
    EXPECT_EQ (window.topContent<PresetNameContent>(), content);
    EXPECT_TRUE (log.results.empty());
    EXPECT_EQ (window.parent->openDialogCount.load(), 1);
}

// A Return in the field closes the dialog only after the loop runs, and a second Return before
// that must not add a result.
TEST (PresetNameDialog, ReturnInTheFieldConfirmsOnceAfterItsKeyHandler)
{
    DialogTestWindow window;
    ResultLog log;
    openNameDialog (window, log);
    auto* content = window.topContent<PresetNameContent>();
    ASSERT_NE (content, nullptr);
    const SafeComponent safeContent (content);

    window.type ("Bright Tape");
    EXPECT_EQ (content->textEditor.getText(), "Bright Tape");
    window.press (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (window.topContent<PresetNameContent>(), content) << "the field's own key handler is still running";
    window.press (juce::KeyPress (juce::KeyPress::returnKey)); // a second Return before the close

    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return ! log.results.empty(); }));
    // Extra pumping gives a duplicate result time to arrive before the single result is checked.
    runMessageLoopFor (20);
    EXPECT_EQ (log.results, std::vector<int> { 1 });
    EXPECT_EQ (log.texts, std::vector<juce::String> { "Bright Tape" });
    expectClosed (window, safeContent);
}

TEST (PresetNameDialog, ModifiedReturnReachesTheHostAndCancelKeepsTheTypedText)
{
    DialogTestWindow window;

    // A Return with any of these modifiers goes to the host and closes the dialog at once, with no
    // pumping.
    for (auto modifier : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier })
    {
        ResultLog log;
        openNameDialog (window, log);
        window.type ("Dark");
        window.press (juce::KeyPress (juce::KeyPress::returnKey, modifier, 0));
        EXPECT_EQ (log.results, std::vector<int> { 1 });
        EXPECT_EQ (log.texts, std::vector<juce::String> { "Dark" });
        EXPECT_EQ (window.topHost(), nullptr);
    }

    ResultLog log;
    openNameDialog (window, log, "Initial");
    auto* content = window.topContent<PresetNameContent>();
    ASSERT_NE (content, nullptr);
    window.type ("Typed");
    // Cancel delivers 0 along with the text as typed, not the initial text.
    window.click (centreInParent (content->cancelButton, *window.parent));
    EXPECT_EQ (log.results, std::vector<int> { 0 });
    EXPECT_EQ (log.texts, std::vector<juce::String> { "Typed" });

    // An empty name is handed on as it stands; judging it is the caller's part.
    ResultLog emptyLog;
    openNameDialog (window, emptyLog, "");
    content = window.topContent<PresetNameContent>();
    ASSERT_NE (content, nullptr);
    window.click (centreInParent (content->confirmButton, *window.parent));
    EXPECT_EQ (emptyLog.results, std::vector<int> { 1 });
    EXPECT_EQ (emptyLog.texts, std::vector<juce::String> { "" });
    // Lets the closed dialog's content be released before the window goes.
    runMessageLoopFor (20);
}
