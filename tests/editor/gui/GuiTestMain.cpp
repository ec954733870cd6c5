#include "support/TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

namespace
{
// The framework installs its X error handlers only inside a JUCE application;
// without one, the first harmless protocol error from a bare X server ends the
// process.
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    XSetErrorHandler (ignoreXError);
    // Editors build their processors' preset stores, which write under the home folder.
    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
