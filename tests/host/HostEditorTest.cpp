#include "HostedPlugin.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

// The plug-in's window as a host opens it: the view attached to a real window on
// the (virtual) screen, shown for a while, then closed, several times.
TEST (HostedEditor, OpensAtSevenFiftyTwoByThreeEightyFourAndCloses)
{
    HostedPlugin plugin;
    ASSERT_NE (plugin.instance, nullptr) << plugin.loadError;
    ASSERT_TRUE (plugin.instance->hasEditor());

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 752);
        EXPECT_EQ (editor->getHeight(), 384);

        editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        editor->setVisible (true);
        runMessageLoopFor (300);

        EXPECT_TRUE (editor->isShowing());
        EXPECT_EQ (editor->getWidth(), 752);
        EXPECT_EQ (editor->getHeight(), 384);

        editor.reset();
        runMessageLoopFor (50);
        EXPECT_EQ (plugin.instance->getActiveEditor(), nullptr);
    }
}
