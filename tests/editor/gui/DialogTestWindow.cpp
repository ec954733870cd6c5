#include "DialogTestWindow.h"

#include "GuiWindowSupport.h"

#include "editor/support/WidgetTestSupport.h"
#include "support/MessageLoop.h"

DialogParent::DialogParent()
{
    underneath.setBounds (20, 20, 80, 24);
    underneath.setWantsKeyboardFocus (false); // as the editor's own buttons, which take no keys
    underneath.onClick = [this]
    { ++underneathClicks; };
    addAndMakeVisible (underneath);
    setSize (752, 384);
}

DialogParent::~DialogParent()
{
    // discardsOpenDialog lets a test choose between deleting the active host here and letting it
    // go with the parent's children.
    if (discardsOpenDialog)
        delete activeDialogHost.getComponent();
}

void DialogParent::paint (juce::Graphics& g)
{
    fillEditorBackdrop (g, getLocalBounds());
}

// Even a null host is counted. A real host fills the parent, comes to the front and takes keyboard
// focus, which is why a confirm host's bounds are (0, 0, 752, 384).
void DialogParent::registerDialogHost (juce::Component* host)
{
    activeDialogHost = host;
    ++openDialogCount;

    if (host != nullptr)
    {
        host->setBounds (getLocalBounds());
        host->toFront (true);
        host->grabKeyboardFocus();
    }
}

void DialogParent::unregisterDialogHost (juce::Component* host)
{
    if (activeDialogHost == host)
        activeDialogHost = nullptr;

    // fetch_sub returns the previous value; when that was 1 or less the count is set to 0, so
    // extra unregisters never leave it negative.
    if (openDialogCount.fetch_sub (1) <= 1)
        openDialogCount = 0;
}

//==============================================================================
DialogTestWindow::DialogTestWindow()
    : parent (std::make_unique<DialogParent>())
{
    addAndMakeVisible (*parent);
    setSize (parent->getWidth(), parent->getHeight());
    setOpaque (true);
    showAsFocusedWindow (*this);
}

DialogTestWindow::~DialogTestWindow()
{
    // The parent and its dialogs go first; pumping then lets contents whose release was queued be
    // deleted.
    parent = nullptr;
    runMessageLoopFor (20); // lets released dialog contents go
}

void DialogTestWindow::press (const juce::KeyPress& key)
{
    sendKey (*this, key);
}

void DialogTestWindow::type (const juce::String& text)
{
    typeText (*this, text);
}

void DialogTestWindow::mouse (juce::Point<int> positionInParent, juce::ModifierKeys mods)
{
    sendMouse (*this, positionInParent.toFloat(), mods);
}

void DialogTestWindow::click (juce::Point<int> positionInParent)
{
    mouse (positionInParent, {});
    mouse (positionInParent, juce::ModifierKeys::leftButtonModifier);
    mouse (positionInParent, {});
}

void DialogTestWindow::moveMouse (juce::Point<int> positionInParent)
{
    mouse (positionInParent, {});
}

void DialogTestWindow::wheelNotch (juce::Point<int> positionInParent, int direction)
{
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = (float) direction * 50.0f / 256.0f;
    getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse,
                                 positionInParent.toFloat(),
                                 juce::Time::currentTimeMillis(),
                                 wheel);
}

juce::Component* DialogTestWindow::topHost() const
{
    // With fewer than two children only the underneath button is present; otherwise the last child
    // is taken as the host, as toFront puts it there.
    if (parent == nullptr || parent->getNumChildComponents() < 2)
        return nullptr;

    return parent->getChildComponent (parent->getNumChildComponents() - 1);
}
