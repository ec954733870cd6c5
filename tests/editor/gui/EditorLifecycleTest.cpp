#include "GuiWindowSupport.h"
#include "editor/dialogs/EmbeddedDialogHost.h"
#include "editor/dialogs/TextInputContent.h"
#include "editor/support/EditorTestSupport.h"
#include "editor/support/RecordingPeer.h"
#include "engine/ParameterLayout.h"
#include "engine/ProcessorTestSupport.h"
#include "presets/PresetManager.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// A stand-in for a dialog host: reports its own deletion.
class StandInHost : public juce::Component
{
public:
    explicit StandInHost (bool& deletedFlag)
        : deleted (deletedFlag)
    {
    }

    ~StandInHost() override { deleted = true; }

private:
    bool& deleted;
};

void setFromHost (BrasswickZRXAudioProcessor& processor, const juce::String& id, float plain)
{
    auto* parameter = processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

// A click that the button delivers at once. The fades run on the framework's
// animator, which reads the real clock: while no message loop runs between a click
// and what a test looks at, no fade can end early, however busy the machine.
void clickAtOnce (juce::Button& button)
{
    button.setToggleState (! button.getToggleState(), juce::sendNotificationSync);
}
} // namespace

TEST (EditorLifecycle, OpensWithBypassDimAtOnceAndEmptySlotNamesFilled)
{
    BrasswickZRXAudioProcessor processor;
    setFromHost (processor, ParameterIds::bypassOn, 1.0f);
    {
        const juce::ScopedLock lock (processor.presetNameLock);
        processor.slotPresetName[1] = "  ";
    }

    BrasswickZRXAudioProcessorEditor editor (processor);

    EXPECT_TRUE (editor.bypassOverlay.isVisible());
    EXPECT_FLOAT_EQ (editor.bypassOverlay.getAlpha(), 0.8f);
    EXPECT_EQ (editor.bypassOverlay.getBounds(), juce::Rectangle<int> (0, 60, 752, 324));
    EXPECT_TRUE (editor.bypassButton.getToggleState());

    EXPECT_EQ (editor.slotPresetNames[1], "Factory/Default");
    EXPECT_EQ (processor.getSlotPresetName (1), "Factory/Default");
    EXPECT_EQ (processor.getSlotPresetName (0), "Factory/Default");
}

TEST (EditorLifecycle, PanelsStartHiddenWhateverAnEarlierEditorShowed)
{
    EditorFixture fixture;
    fixture.editor->extrasToggleButton.triggerClick();
    fixture.editor->toggleInfoPanel();
    runMessageLoopFor (20);
    ASSERT_TRUE (fixture.editor->extrasPanel.isVisible());

    auto& editor = fixture.openEditor();
    EXPECT_FALSE (editor.extrasPanel.isVisible());
    EXPECT_FALSE (editor.infoPanel.isVisible());
    EXPECT_FALSE (editor.infoPanelClickAway.isVisible());
    EXPECT_EQ (editor.extrasToggleButton.getButtonText(), "+");
}

TEST (EditorLifecycle, ExtrasShowAtOnceFirstThenFade)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    auto& panel = editor.extrasPanel;

    auto& animator = editor.panelAnimator;

    // Rendering needs the panel to be on screen for the proxy fade.
    RepaintRecorder window (editor);

    clickAtOnce (editor.extrasToggleButton);
    EXPECT_TRUE (panel.isVisible());
    EXPECT_FLOAT_EQ (panel.getAlpha(), 1.0f) << "the first show is immediate";
    EXPECT_FALSE (animator.isAnimating (&panel));

    clickAtOnce (editor.extrasToggleButton);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (editor.extrasToggleButton.getButtonText(), "+");
    ASSERT_TRUE (animator.isAnimating (&panel)) << "the hide fades";

    // Shown again while the hide still fades: it stays shown once the fades are over.
    clickAtOnce (editor.extrasToggleButton);
    EXPECT_TRUE (panel.isVisible());
    EXPECT_LT (panel.getAlpha(), 1.0f) << "later shows fade in";
    ASSERT_TRUE (runMessageLoopUntil ([&animator]
                                      { return ! animator.isAnimating(); },
                                      10000));
    EXPECT_TRUE (panel.isVisible());
    EXPECT_FLOAT_EQ (panel.getAlpha(), 1.0f);
    EXPECT_EQ (editor.extrasToggleButton.getButtonText(), "-");
}

TEST (EditorLifecycle, ClosingDiscardsAnOpenDialogHost)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    bool deleted = false;

    auto* host = new StandInHost (deleted);
    editor.addAndMakeVisible (host);
    editor.registerDialogHost (host);

    EXPECT_EQ (editor.openDialogCount.load(), 1);
    EXPECT_EQ (host->getBounds(), editor.getLocalBounds());
    EXPECT_EQ (editor.getIndexOfChildComponent (host), editor.getNumChildComponents() - 1);

    // Overlay bookkeeping keeps the dialog on top.
    editor.toggleInfoPanel();
    EXPECT_EQ (editor.getIndexOfChildComponent (host), editor.getNumChildComponents() - 1);

    fixture.closeEditor();
    EXPECT_TRUE (deleted);
}

// The host closes the window while the save dialog is open and a Return typed in its
// name field is still queued: the dialog goes with the editor, and the queued Return
// delivers no result when it comes round.
TEST (EditorLifecycle, ClosingWithTheNameDialogOpenAndItsReturnQueuedDeliversNothing)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    showAsFocusedWindow (editor);
    const auto target = fixture.processor.presetManager->getUserPresetFile ("Closed Mid Save");
    ASSERT_FALSE (target.exists());

    editor.savePresetAsAction();
    auto* host = dynamic_cast<KyvDialog::EmbeddedDialogHost*> (editor.activeDialogHost.getComponent());
    ASSERT_NE (host, nullptr);
    auto* content = dynamic_cast<KyvDialog::PresetNameContent*> (host->getContent());
    ASSERT_NE (content, nullptr);
    const juce::Component::SafePointer<juce::Component> safeHost (host), safeContent (content);
    ASSERT_TRUE (runMessageLoopUntil ([content]
                                      { return content->textEditor.hasKeyboardFocus (false); }));

    typeText (editor, "Closed Mid Save");
    sendKey (editor, juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_NE (safeContent, nullptr) << "the field's Return waits in the queue";
    ASSERT_EQ (content->textEditor.getText(), "Closed Mid Save");

    fixture.closeEditor();
    EXPECT_EQ (safeHost, nullptr);
    EXPECT_EQ (safeContent, nullptr);

    runMessageLoopFor (50);
    EXPECT_FALSE (target.exists()) << "the queued Return saved the preset";
    EXPECT_EQ (fixture.processor.getSlotPresetName (0), "Factory/Default");
    EXPECT_EQ (fixture.processor.getActiveEditor(), nullptr);
}

TEST (EditorLifecycle, UnregisteringCountsDownToZeroAndKeepsTheNewerHost)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    juce::Component first, second;

    editor.registerDialogHost (&first);
    editor.registerDialogHost (&second);
    editor.unregisterDialogHost (&first);
    EXPECT_EQ (editor.openDialogCount.load(), 1);
    EXPECT_EQ (editor.activeDialogHost.getComponent(), &second);

    editor.unregisterDialogHost (&second);
    editor.unregisterDialogHost (&second);
    EXPECT_EQ (editor.openDialogCount.load(), 0);
    EXPECT_EQ (editor.activeDialogHost.getComponent(), nullptr);
}

TEST (EditorLifecycle, ClosingFinishesOnlyItsOwnFadesOnTheSharedAnimator)
{
    EditorFixture mine, theirs;
    auto& desktopAnimator = juce::Desktop::getInstance().getAnimator();

    // A fade of the other instance's window and one of a layer of this editor
    // (as its callouts fade), both on the process-wide animator.
    juce::Component theirLayer, myLayer;
    theirs.editor->addAndMakeVisible (theirLayer);
    mine.editor->addAndMakeVisible (myLayer);
    theirLayer.setBounds (0, 0, 50, 50);
    myLayer.setBounds (0, 0, 50, 50);
    theirLayer.setAlpha (0.0f);
    myLayer.setAlpha (0.0f);
    desktopAnimator.animateComponent (&theirLayer, theirLayer.getBounds(), 1.0f, 400, false, 1.0, 1.0);
    desktopAnimator.animateComponent (&myLayer, myLayer.getBounds(), 1.0f, 400, false, 1.0, 1.0);

    mine.editor->removeChildComponent (&myLayer);
    mine.editor->addAndMakeVisible (myLayer);
    mine.closeEditor();

    EXPECT_FALSE (desktopAnimator.isAnimating (&myLayer));
    EXPECT_FLOAT_EQ (myLayer.getAlpha(), 1.0f) << "moved to its final state";
    EXPECT_TRUE (desktopAnimator.isAnimating (&theirLayer)) << "the other editor's fade runs on";
    EXPECT_LT (theirLayer.getAlpha(), 1.0f);

    desktopAnimator.cancelAnimation (&theirLayer, true);
    theirs.editor->removeChildComponent (&theirLayer);
}

TEST (EditorLifecycle, ClosingMidFadeLeavesNoProxyBehind)
{
    EditorFixture fixture;
    auto& editor = *fixture.editor;
    juce::Component window; // focused, so that the state menu stays open
    window.setSize (editor.getWidth(), editor.getHeight());
    window.addAndMakeVisible (editor);
    showAsFocusedWindow (window);

    editor.toggleInfoPanel();
    clickAtOnce (editor.extrasToggleButton);
    editor.showStateMenu (0, editor.slotAButton);
    runMessageLoopFor (200);
    ASSERT_NE (editor.stateMenuCallout, nullptr);
    const juce::Component::SafePointer<juce::Component> callout (editor.stateMenuCallout.getComponent());
    const auto childrenShown = editor.getChildren();

    // Three fade-outs, each through a proxy that joins the editor.
    editor.toggleInfoPanel();
    clickAtOnce (editor.extrasToggleButton);
    editor.dismissStateMenu();

    std::vector<juce::Component::SafePointer<juce::Component>> proxies;
    for (auto* child : editor.getChildren())
        if (! childrenShown.contains (child))
            proxies.emplace_back (child);
    ASSERT_EQ (proxies.size(), 3u);

    // The state menu's callout, hidden, leaves its modal state and deletes itself: its
    // proxy fades on alone. A busy machine may let a fade end meanwhile; a proxy still
    // fading when the editor closes must go with it.
    ASSERT_TRUE (runMessageLoopUntil ([&callout]
                                      { return callout == nullptr; }));
    fixture.closeEditor();
    EXPECT_EQ (window.getNumChildComponents(), 0);
    for (const auto& proxy : proxies)
        EXPECT_EQ (proxy.getComponent(), nullptr) << "a fade's proxy outlived the editor";

    // The delayed hides of the click-away layer and of the menu find the editor gone.
    runMessageLoopFor (300);
}

TEST (EditorLifecycle, ManyEditorsOpenAndCloseWhileAnotherThreadAutomates)
{
    BrasswickZRXAudioProcessor processor, otherInstance;
    prepareProcessor (processor, 48000.0, 256);
    prepareProcessor (otherInstance, 48000.0, 256);

    // The other instance keeps its window open the whole time.
    BrasswickZRXAudioProcessorEditor otherEditor (otherInstance);
    std::atomic<bool> running { true };

    // A host's audio thread: automation before each block, then the block.
    std::thread audio ([&]
                       {
                           juce::AudioBuffer<float> block (2, 256);
                           juce::MidiBuffer midi;
                           juce::Random random (3);
                           const char* ids[] = { ParameterIds::tubeMix, ParameterIds::bypassOn, ParameterIds::clipMode, ParameterIds::trafoOn, ParameterIds::tonePost, ParameterIds::inputGain };

                           while (running)
                           {
                               for (auto* target : { &processor, &otherInstance })
                               {
                                   auto* parameter = target->parameters.getParameter (ids[random.nextInt (6)]);
                                   parameter->setValueNotifyingHost (random.nextFloat());
                                   block.clear();
                                   block.setSample (0, 0, random.nextFloat());
                                   target->processBlock (block, midi);
                               }

                               std::this_thread::sleep_for (std::chrono::microseconds (200));
                           } });

    for (int round = 0; round < 40; ++round)
    {
        auto* editor = processor.createEditorIfNeeded();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 752);
        EXPECT_EQ (editor->getHeight(), 384);

        if (round % 4 == 0)
            dynamic_cast<BrasswickZRXAudioProcessorEditor*> (editor)->toggleInfoPanel();

        runMessageLoopFor (round % 3 == 0 ? 30 : 2);
        delete editor;
        runMessageLoopFor (1);
    }

    running = false;
    audio.join();
    runMessageLoopFor (300);

    EXPECT_EQ (processor.getActiveEditor(), nullptr);
    EXPECT_EQ (otherEditor.getWidth(), 752);
}

TEST (EditorLifecycle, NoTimerRepaintsTheWholeEditor)
{
    EditorFixture fixture;
    auto& processor = fixture.processor;
    prepareProcessor (processor, 48000.0, 256);
    RepaintRecorder window (*fixture.editor);

    // Music plays while the window sits open: only the meter moves.
    juce::AudioBuffer<float> block (2, 256);
    juce::MidiBuffer midi;
    int blocks = 0;

    window.clear();
    runMessageLoopUntil ([&]
                         {
                             block.clear();
                             block.setSample (0, 0, 0.5f * (float) (1 + blocks % 7) / 7.0f);
                             block.setSample (1, 0, 0.25f);
                             processor.processBlock (block, midi);
                             return ++blocks > 400; },
                         3000);

    ASSERT_FALSE (window.repainted.isEmpty());

    for (const auto& area : window.repainted)
        EXPECT_TRUE (juce::Rectangle<int> (648, 72, 48, 272).contains (area)) << area.toString();
}
