/*
 * Drives the widgets as scene files, code and a player would, and checks which listeners hear of
 * it and what is shown. Scenes written to a temporary folder bind widget events by name to
 * SettingsProbe, whose methods append to the shared Calls() list; its order and contents are what
 * most tests compare. WidgetTest works through the Simulate calls and setters, while TouchTest
 * sends touches and mouse moves through the input layer, where layout and stacking decide which
 * widget is hit. Text dumps of the visible interface and the fixture's log supply the remaining
 * checks.
 */
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/active_switch.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_dump.h"
#include "engine/ui/ui_input.h"
#include "support/engine_fixture.h"

namespace {

using namespace engine;

// One list for the whole test program, built on first use. It outlives each test, which is why
// SetUp has to empty it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> c;
    return c;
}

// Stands for a settings loader: the scene binds its methods to the widgets.
class SettingsProbe : public Component {
    KV_COMPONENT(SettingsProbe, Component)
public:
    void SetQuality(bool on) { Calls().push_back(std::string("SetQuality ") + (on ? "true" : "false")); }
    // std::to_string writes a float with six decimals, so 0.5 is expected as "SetNewVolume
    // 0.500000" in the lists below.
    void SetNewVolume(float v) { Calls().push_back("SetNewVolume " + std::to_string(v)); }
    void SetNewDiff(int v) { Calls().push_back("SetNewDiff " + std::to_string(v)); }
    void OpenMenu() { Calls().push_back("OpenMenu"); }
    void SetLimit(bool on) { Calls().push_back(std::string("SetLimit ") + (on ? "true" : "false")); }
    void ShowPanel(int index) { Calls().push_back("ShowPanel " + std::to_string(index)); }
};

KV_REGISTER(SettingsProbe) {
    // Scene listeners find a method by the name given here, not by its C++ name. A method added to
    // the class but not to this chain would be reported as one the component has not got.
    t.Method(Name("SetQuality"), &SettingsProbe::SetQuality)
        .Method(Name("SetNewVolume"), &SettingsProbe::SetNewVolume)
        .Method(Name("SetNewDiff"), &SettingsProbe::SetNewDiff)
        .Method(Name("OpenMenu"), &SettingsProbe::OpenMenu)
        .Method(Name("SetLimit"), &SettingsProbe::SetLimit)
        .Method(Name("ShowPanel"), &SettingsProbe::ShowPanel);
}

class WidgetTest : public kvtest::EngineTest {
protected:
    // The base sets the engine up first; the list is then emptied so that calls heard by an
    // earlier test do not count in this one.
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
    }

    void LoadScene(const std::string& json) {
        auto dir = kvtest::MakeTempDir("ui");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is loaded.
        std::ofstream(dir / "Ui.scene.json") << json;
        // On a failed load this assertion leaves the helper only; the calling test carries on with
        // its next line.
        ASSERT_TRUE(SceneManager::LoadSceneFile(dir / "Ui.scene.json"));
    }

    template <class T>
    T* Find(const char* path) {
        // Paths start at the root with a slash and reach inactive objects too, which the tests on
        // hidden widgets rely on. A path that leads nowhere gives null.
        GameObject* go = GameObject::Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
};

// Every listener refers to the probe's object by its id. Toggle, slider and dropdown listeners
// name no argument and so receive the widget's new value, whereas a click has none to pass:
// ShowPanel takes its 2 from the "int" field. The rectangles are left at their defaults because
// the tests on this scene do not aim at positions.
const char* kSettingsScene = R"({
  "objects": [
    { "name": "Settings", "id": "settings", "components": [ { "type": "SettingsProbe" } ] },
    { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
      "children": [
        { "name": "Quality", "components": [
            { "type": "RectTransform" }, { "type": "Image" },
            { "type": "Toggle", "fields": { "isOn": false, "onValueChanged": [
                { "target": { "ref": "settings" }, "method": "SetQuality" } ] } } ] },
        { "name": "Volume", "components": [
            { "type": "RectTransform" },
            { "type": "Slider", "fields": { "value": 0.3, "onValueChanged": [
                { "target": { "ref": "settings" }, "method": "SetNewVolume" } ] } } ] },
        { "name": "Difficulty", "components": [
            { "type": "RectTransform" },
            { "type": "Dropdown", "fields": { "options": ["Easy", "Normal", "Hard"], "value": 1,
                "onValueChanged": [ { "target": { "ref": "settings" }, "method": "SetNewDiff" } ] } } ] },
        { "name": "Menu", "components": [
            { "type": "RectTransform" }, { "type": "Image" },
            { "type": "Button", "fields": { "onClick": [
                { "target": { "ref": "settings" }, "method": "OpenMenu" },
                { "target": { "ref": "settings" }, "method": "ShowPanel", "int": 2 } ] } } ] }
      ] }
  ]
})";

TEST_F(WidgetTest, ValuesSetFromCodeCallNoListener) {
    LoadScene(kSettingsScene);
    auto* toggle = Find<Toggle>("/Canvas/Quality");
    auto* slider = Find<Slider>("/Canvas/Volume");
    auto* dropdown = Find<Dropdown>("/Canvas/Difficulty");
    ASSERT_TRUE(toggle && slider && dropdown);
    int runtimeCalls = 0;
    // Each widget now has both kinds of listener, one bound in the scene and one added here, so a
    // setter that told either kind would be noticed.
    toggle->onValueChanged.AddListener([&](bool) { ++runtimeCalls; });
    slider->onValueChanged.AddListener([&](float) { ++runtimeCalls; });
    dropdown->onValueChanged.AddListener([&](int) { ++runtimeCalls; });

    toggle->SetIsOn(true);
    slider->SetValue(0.8f);
    dropdown->SetValue(2);
    // The frames would bring out a notification that was put off rather than sent at once.
    Frames(2);

    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(runtimeCalls, 0);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FLOAT_EQ(slider->value(), 0.8f);
    EXPECT_EQ(dropdown->value(), 2);
}

TEST_F(WidgetTest, SimulatedInputCallsSceneBoundThenRunTimeListeners) {
    LoadScene(kSettingsScene);
    auto* toggle = Find<Toggle>("/Canvas/Quality");
    auto* slider = Find<Slider>("/Canvas/Volume");
    auto* dropdown = Find<Dropdown>("/Canvas/Difficulty");
    auto* button = Find<Button>("/Canvas/Menu");
    ASSERT_TRUE(toggle && slider && dropdown && button);
    // Added last and expected last: the scene's two listeners run in file order, then this one.
    button->onClick.AddListener([] { Calls().push_back("run-time click"); });

    EXPECT_TRUE(toggle->SimulateClick());
    EXPECT_TRUE(slider->SimulateSetValue(0.5f));
    // The result says that the widget accepted the input, not that its value changed.
    EXPECT_TRUE(slider->SimulateSetValue(0.5f));  // no change: no call
    EXPECT_TRUE(dropdown->SimulateSelect(0));
    EXPECT_TRUE(button->SimulateClick());

    // The toggle starts off and the dropdown at 1, so both simulated inputs are real changes. The
    // second 0.5 leaves no entry.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SetQuality true", "SetNewVolume 0.500000", "SetNewDiff 0", "OpenMenu",
                                                 "ShowPanel 2", "run-time click"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.Dump();
}

TEST_F(WidgetTest, NonInteractableOrHiddenWidgetsIgnoreThePlayer) {
    LoadScene(kSettingsScene);
    auto* button = Find<Button>("/Canvas/Menu");
    auto* toggle = Find<Toggle>("/Canvas/Quality");
    button->SetInteractable(false);
    EXPECT_FALSE(button->SimulateClick());
    // Hiding is tested apart from SetInteractable: this toggle is still interactable, and its
    // inactive object alone makes the click fail.
    toggle->gameObject()->SetActive(false);
    EXPECT_FALSE(toggle->SimulateClick());
    EXPECT_TRUE(Calls().empty());
    // Code may still run a button's listeners directly.
    button->onClick.Invoke();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OpenMenu", "ShowPanel 2"}));
}

// A switched-off canvas hides its widgets from the player: a simulated tap
// below it, however deep, does nothing.
TEST_F(WidgetTest, SimulatedInputUnderASwitchedOffCanvasDoesNothing) {
    LoadScene(kSettingsScene);
    auto* canvas = Find<Canvas>("/Canvas");
    auto* button = Find<Button>("/Canvas/Menu");
    // A second canvas nested in the first, with a plain object between it and the button. The
    // search for a switched-off canvas must therefore go on beyond the nearest one.
    auto* inner = Create("Inner", canvas->transform());
    inner->AddComponent<Canvas>();
    auto* deep = Create("Deep", Create("Row", inner->transform())->transform())->AddComponent<Button>();
    int deepClicks = 0;
    deep->onClick.AddListener([&] { ++deepClicks; });

    // The inner canvas stays enabled here, so the refusal for the deep button can come only from
    // the outer one.
    canvas->SetEnabled(false);
    EXPECT_FALSE(button->SimulateClick());
    EXPECT_FALSE(Find<Toggle>("/Canvas/Quality")->SimulateClick());
    EXPECT_FALSE(Find<Slider>("/Canvas/Volume")->SimulateSetValue(0.9f));
    EXPECT_FALSE(Find<Dropdown>("/Canvas/Difficulty")->SimulateSelect(2));
    EXPECT_FALSE(deep->SimulateClick());
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(deepClicks, 0);

    canvas->SetEnabled(true);
    // Now the other way round: switching off the inner canvas silences what is below it and leaves
    // the outer canvas's own button working.
    inner->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_FALSE(deep->SimulateClick());
    EXPECT_TRUE(button->SimulateClick());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OpenMenu", "ShowPanel 2"}));
}

TEST_F(WidgetTest, ValuesAreKeptInRange) {
    LoadScene(kSettingsScene);
    auto* slider = Find<Slider>("/Canvas/Volume");
    auto* dropdown = Find<Dropdown>("/Canvas/Difficulty");
    // The maximum is still the default of 1 here, so 4 is cut to 1.
    slider->SetValue(4.0f);
    EXPECT_EQ(slider->value(), 1.0f);
    slider->SetWholeNumbers(true);
    slider->SetMaxValue(10.0f);
    // With whole numbers on and the maximum raised to 10, 3.4 is rounded to 3 and is not cut off.
    slider->SimulateSetValue(3.4f);
    EXPECT_EQ(slider->value(), 3.0f);
    // Three options give the indices 0 to 2: 9 ends at 2 and the -4 below at 0.
    dropdown->SetValue(9);
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_FALSE(Calls().empty());  // the drag to 3 was heard
    dropdown->SimulateSelect(-4);
    EXPECT_EQ(dropdown->value(), 0);
}

TEST_F(WidgetTest, ListenerOfADestroyedOwnerIsDroppedAndRemovedOnesStaySilent) {
    auto* canvas = Create("Canvas");
    auto* button = Create("Back", canvas->transform())->AddComponent<Button>();
    auto* page = Create("Page");
    int pageCalls = 0, otherCalls = 0;
    // Only this listener is tied to an owner. The other one has none and must go on working when
    // the page is gone.
    button->onClick.AddListener(page, [&] { ++pageCalls; });
    const ListenerId other = button->onClick.AddListener([&] { ++otherCalls; });
    button->SimulateClick();
    Destroy(page);
    // The page's destruction is given a frame to take effect before the next click.
    Frames(1);
    button->SimulateClick();
    button->onClick.RemoveListener(other);
    button->SimulateClick();
    // The page's listener hears the first click alone. The other hears the first two and is
    // removed before the third.
    EXPECT_EQ(pageCalls, 1);
    EXPECT_EQ(otherCalls, 2);
    // The owner's listener was never removed by hand, so a count of zero shows that it left the
    // list as well as falling silent.
    EXPECT_EQ(button->onClick.listenerCount(), 0);
}

TEST_F(WidgetTest, ListenerMayRemoveItselfWhileTheEventRuns) {
    auto* button = Create("B")->AddComponent<Button>();
    int calls = 0;
    // Declared ahead of the lambda, which holds it by reference: the id is known only once
    // AddListener has returned, and the listener reads it later, when the click comes.
    ListenerId self = 0;
    self = button->onClick.AddListener([&] {
        ++calls;
        button->onClick.RemoveListener(self);
    });
    button->onClick.AddListener([&] { ++calls; });
    button->SimulateClick();
    button->SimulateClick();
    // Two calls on the first click and one on the second. If the removal made the event skip the
    // next listener, the first click would count one and the total would be 2.
    EXPECT_EQ(calls, 3);
}

// Checked at load, so a misspelt method shows before anyone taps; the tap
// itself then runs the listeners that work without warning again.
TEST_F(WidgetTest, ListenerWithoutTargetOrMethodWarnsAtLoadAndTheRestRun) {
    // Three faults in four listeners: no target, a method that does not exist, and a misspelt one
    // on an inactive toggle whose target comes later in the file. The last target is a component's
    // id, not an object's, so its warning names the component too. SetLimit is sound and takes its
    // value from the "bool" field.
    LoadScene(R"({ "objects": [
      { "name": "Settings", "id": "s", "components": [ { "type": "SettingsProbe" } ] },
      { "name": "Menu", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "B", "components": [ { "type": "Button", "fields": { "onClick": [
            { "method": "OpenMenu" },
            { "target": { "ref": "s" }, "method": "NoSuchMethod" },
            { "target": { "ref": "s" }, "method": "SetLimit", "bool": true } ] } } ] },
        { "name": "Hidden", "active": false, "components": [ { "type": "Toggle", "fields": { "onValueChanged": [
            { "target": { "ref": "probe" }, "method": "SetQualty" } ] } } ] },
        { "name": "Probe", "components": [ { "type": "SettingsProbe", "id": "probe" } ] } ] } ] })");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Button on 'Menu/B': a UI listener calling OpenMenu has no target"))
        << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Button on 'Menu/B': a UI listener calls NoSuchMethod, which 'Settings' has not got"))
        << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Toggle on 'Menu/Hidden': a UI listener calls SetQualty, which "
                             "SettingsProbe on 'Menu/Probe' has not got"))
        << log.Dump();
    // Exactly three, so the sound listener raises no warning and no fault is reported twice.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u) << log.Dump();

    Find<Button>("/Menu/B")->SimulateClick();
    // A hidden widget would refuse the click, so it is shown first; its only listener has no
    // method to run and adds nothing to the list.
    GameObject::Find("/Menu/Hidden")->SetActive(true);
    Find<Toggle>("/Menu/Hidden")->SimulateClick();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SetLimit true"}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u) << log.Dump();
}

// Copies made in play are checked when they wake, not at their first tap.
TEST_F(WidgetTest, ListenersOfACopyAreCheckedWhenItWakes) {
    auto* probe = Create("Settings")->AddComponent<SettingsProbe>();
    auto* button = Create("Original")->AddComponent<Button>();
    PersistentCall call;
    call.target = probe;
    call.method = "Nope";
    // Put straight into the list after the original was created, so the bad call is there for the
    // copy to take over.
    button->onClick.persistentCalls().push_back(call);
    // The target lies outside the copied object. The copy's listener still points at the same
    // probe, as the warning's 'Settings' shows.
    Instantiate(button->gameObject());
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "a UI listener calls Nope, which SettingsProbe on 'Settings' has not got"))
        << log.Dump();
}

TEST_F(WidgetTest, SelectableColoursTintTheTargetGraphic) {
    auto* go = Create("Button");
    auto* image = go->AddComponent<Image>();
    // No target graphic is named: the button tints the image on its own object.
    auto* button = go->AddComponent<Button>();
    // This is a copy, so the changes reach the button only through SetColors.
    ColorBlock colors = button->colors();
    colors.normalColor = {1, 0, 0, 1};
    colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    colors.highlightedColor = {0, 1, 0, 1};
    button->SetColors(colors);
    image->SetColor({1, 1, 1, 0.5f});
    // The shown colour is the image's colour times the state's, channel by channel: (1, 1, 1, 0.5)
    // x (1, 0, 0, 1) = (1, 0, 0, 0.5). No frame is run, so the tint must take effect at once.
    EXPECT_EQ(image->shownColor(), Color(1, 0, 0, 0.5f));
    button->SimulatePointerEnter();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
    EXPECT_EQ(image->shownColor(), Color(0, 1, 0, 0.5f));
    // The pointer is still over the button, so being disabled has to win over being highlighted.
    // The alpha becomes 0.5 x 0.5 = 0.25.
    button->SetInteractable(false);
    EXPECT_EQ(image->shownColor(), Color(0.5f, 0.5f, 0.5f, 0.25f));
    // The designer's colour itself is left as it was.
    EXPECT_EQ(image->color(), Color(1, 1, 1, 0.5f));
}

TEST_F(WidgetTest, ToggleShowsItsCheckMarkOnlyWhileOn) {
    auto* go = Create("Toggle");
    auto* check = Create("Check", go->transform())->AddComponent<Image>();
    auto* toggle = go->AddComponent<Toggle>();
    toggle->SetGraphic(check);
    // A new toggle is on, so the mark is visible before anything has been set.
    EXPECT_EQ(check->shownColor().a, 1.0f);
    toggle->SetIsOn(false);
    // The mark is hidden by its shown alpha; its object is not switched off.
    EXPECT_EQ(check->shownColor().a, 0.0f);
}

TEST_F(WidgetTest, DropdownCaptionFollowsTheValueAndOptionEdits) {
    auto* go = Create("Lang");
    auto* caption = Create("Label", go->transform())->AddComponent<Text>();
    auto* dd = go->AddComponent<Dropdown>();
    dd->SetCaptionText(caption);
    dd->AddOptions(std::vector<std::string>{"ENGLISH", "RUSSIAN"});
    dd->SetValue(1);
    EXPECT_EQ(caption->text(), "RUSSIAN");
    // Writing into the options does not tell the dropdown, so the caption keeps the old text until
    // RefreshShownValue.
    dd->options()[1].text = "Russian";
    EXPECT_EQ(caption->text(), "RUSSIAN");
    dd->RefreshShownValue();
    EXPECT_EQ(caption->text(), "Russian");
    dd->ClearOptions();
    // Clearing also takes the value back from 1 to 0, so it does not point past the empty list.
    EXPECT_EQ(dd->value(), 0);
    EXPECT_EQ(caption->text(), "");
}

// The options are writable in place; the dump reads only those that exist.
TEST_F(WidgetTest, DumpOfADropdownWhoseOptionsShrankStaysInsideThem) {
    auto* canvas = Create("Menu");
    canvas->AddComponent<Canvas>();
    auto* dd = Create("Lang", canvas->transform())->AddComponent<Dropdown>();
    dd->AddOptions(std::vector<std::string>{"English", "Russian", "Korean"});
    dd->SetValue(2);
    // Replacing the list in place leaves the value at 2 with one option left. The dump must print
    // the value with an empty text, not read a third entry.
    dd->options() = {{"English", nullptr}};
    EXPECT_EQ(DumpVisibleUi(), "canvas \"Menu\" 1280x800 scale 1\n  Lang: dropdown 2 \"\"\n");
}

TEST_F(WidgetTest, ImageFillAmountIsNotClampedAndMissingSpriteGivesNone) {
    auto* image = Create("Bar")->AddComponent<Image>();
    image->SetFillAmount(1.25f);
    // Unlike a slider's value, the amount is stored as given; code that reads it must expect
    // numbers below 0 and above 1.
    EXPECT_EQ(image->fillAmount(), 1.25f);
    image->SetFillAmount(-0.5f);
    EXPECT_EQ(image->fillAmount(), -0.5f);
    // A failed load gives null, to be checked before use.
    EXPECT_EQ(Resources::Load<Sprite>("Textures/NoSuchSprite"), nullptr);
    Sprite* cross = Resources::Load<Sprite>("Textures/Gui/Cross");
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(cross->rect(), (Rect{0, 0, 4, 2}));
    EXPECT_EQ(Resources::Load<Sprite>("Textures/NotAPicture"), nullptr);
}

// --- the immediate-mode label and the dump ------------------------------------

class FrameTimeLabel : public Component {
    KV_COMPONENT(FrameTimeLabel, Component)
public:
    // Public so that a test can stop the drawing without removing the component.
    bool show = true;
    // The label has to be issued again each frame to stay on screen; a frame in which this returns
    // early leaves none behind.
    void OnGUI() override {
        if (!show) return;
        GuiStyle style;
        style.fontSize = 27;
        style.textColor = {1, 1, 1, 0.5f};
        ImmediateGui::Label({0, 0, 1920, 21}, "16.7 ms (60 fps)", style);
    }
};

// Nothing to bind by name, but the registration is still what lets a scene file create the
// component by its type.
KV_REGISTER(FrameTimeLabel) {}

TEST_F(WidgetTest, LabelsAreWhatWasDrawnThisFrame) {
    auto* overlay = Create("FPS")->AddComponent<FrameTimeLabel>();
    Frames(3);
    // Three frames have drawn the label and one is listed, so the list is begun anew each frame
    // and does not pile up.
    ASSERT_EQ(ImmediateGui::labels().size(), 1u);
    // A reference into the list of this frame, so it is read before the next Frames call rebuilds
    // that list.
    const GuiLabel& label = ImmediateGui::labels()[0];
    EXPECT_EQ(label.text, "16.7 ms (60 fps)");
    EXPECT_EQ(label.rect, (Rect{0, 0, 1920, 21}));
    EXPECT_EQ(label.style.fontSize, 27);
    // OnGUI leaves the alignment unset, so this is the style's default.
    EXPECT_EQ(label.style.alignment, TextAnchor::UpperLeft);
    overlay->show = false;
    Frames(1);
    EXPECT_TRUE(ImmediateGui::labels().empty());
}

TEST_F(WidgetTest, DumpShowsOnlyWhatIsVisible) {
    // One object for each way of being invisible: Blood has alpha 0, Hidden is inactive, Empty has
    // no text to draw, and Off has its canvas disabled. Holder is active but draws nothing, so it
    // shows up only as part of its children's paths.
    LoadScene(R"({ "objects": [
      { "name": "GuiCanvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
        "children": [
          { "name": "Holder", "components": [ { "type": "RectTransform",
              "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } } ],
            "children": [
              { "name": "Health", "components": [
                  { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [0, 0],
                      "pivot": [0, 0], "anchoredPosition": [10, 20], "sizeDelta": [160, 30] } },
                  { "type": "Text", "fields": { "text": "hp: 100", "fontSize": 20, "color": [1, 1, 1, 1] } } ] },
              { "name": "Cross", "components": [
                  { "type": "RectTransform", "fields": { "sizeDelta": [64, 64] } },
                  { "type": "Image", "fields": { "sprite": "Textures/Gui/Cross", "fillAmount": 0.5 } } ] },
              { "name": "Blood", "components": [
                  { "type": "RectTransform" }, { "type": "Image", "fields": { "color": [1, 0, 0, 0] } } ] },
              { "name": "Hidden", "active": false, "components": [
                  { "type": "RectTransform" }, { "type": "Text", "fields": { "text": "secret" } } ] },
              { "name": "Empty", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] }
            ] } ] },
      { "name": "Off", "components": [ { "type": "Canvas", "enabled": false } ],
        "children": [ { "name": "T", "components": [ { "type": "Text", "fields": { "text": "no" } } ] } ] },
      { "name": "FPS", "components": [ { "type": "FrameTimeLabel" } ] } ] })");
    // The immediate label exists only once a frame has called OnGUI.
    Frames(1);
    // Names are paths below the canvas, and labels follow the canvases. The cross has default
    // anchors and pivot, so its 64 x 64 lie about the centre: 640 - 32 = 608 and 400 - 32 = 368.
    EXPECT_EQ(DumpVisibleUi(),
              "canvas \"GuiCanvas\" 1280x800 scale 1\n"
              "  Holder/Health: text \"hp: 100\" size 20 colour (1, 1, 1, 1) at (10, 20, 160, 30)\n"
              "  Holder/Cross: image \"Textures/Gui/Cross\" colour (1, 1, 1, 1) fill 0.5 at (608, 368, 64, 64)\n"
              "label \"16.7 ms (60 fps)\" at (0, 0, 1920, 21)\n");
}

// --- touches and clicks -------------------------------------------------------

// On a 1280 x 800 canvas: a button centred at (640, 600), a toggle at
// (640, 500), a slider across x 440..840 at y 400 and a dropdown at y 260..300
// whose rows go down from there 40 pixels each.
const char* kMenuScene = R"({
  "objects": [
    { "name": "Settings", "id": "settings", "components": [ { "type": "SettingsProbe" } ] },
    { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
      "children": [
        { "name": "Play", "components": [
            { "type": "RectTransform", "fields": { "anchoredPosition": [0, 200], "sizeDelta": [200, 60] } },
            { "type": "Image" },
            { "type": "Button", "fields": { "onClick": [ { "target": { "ref": "settings" }, "method": "OpenMenu" } ] } } ],
          "children": [ { "name": "Caption", "components": [ { "type": "RectTransform" },
            { "type": "Text", "fields": { "text": "Play", "color": [1, 1, 1, 1] } } ] } ] },
        { "name": "Sound", "components": [
            { "type": "RectTransform", "fields": { "anchoredPosition": [0, 100], "sizeDelta": [60, 60] } },
            { "type": "Image" },
            { "type": "Toggle", "fields": { "onValueChanged": [
                { "target": { "ref": "settings" }, "method": "SetQuality" } ] } } ] },
        { "name": "Volume", "components": [
            { "type": "RectTransform", "fields": { "sizeDelta": [400, 40] } },
            { "type": "Image" },
            { "type": "Slider", "fields": { "value": 0.5, "onValueChanged": [
                { "target": { "ref": "settings" }, "method": "SetNewVolume" } ] } } ] },
        { "name": "Level", "components": [
            { "type": "RectTransform", "fields": { "anchoredPosition": [0, -120], "sizeDelta": [200, 40] } },
            { "type": "Image" },
            { "type": "Dropdown", "fields": { "options": ["Easy", "Normal", "Hard"], "onValueChanged": [
                { "target": { "ref": "settings" }, "method": "SetNewDiff" } ] } } ] }
      ] }
  ]
})";

class TouchTest : public WidgetTest {
protected:
    // A finger down in one frame and up in the next.
    void Tap(const Vector2& at) {
        // Both events are queued before any frame runs and the driver hands out one phase a frame,
        // hence two frames. With fewer, the release would spill over into whatever the test does
        // next.
        InputDriver::BeginTouch(0, at);
        InputDriver::EndTouch(0);
        Frames(2);
    }

    Canvas* MakeCanvas(const char* name, int order = 0) {
        // Canvases of equal order are stacked by creation, so tests that leave the order at 0
        // depend on the sequence of these calls.
        auto* c = Create(name)->AddComponent<Canvas>();
        c->SetSortingOrder(order);
        return c;
    }

    // An image covering `r` in its parent's rectangle, from the lower left.
    Image* Panel(Component* parent, const char* name, const Rect& r) {
        GameObject* go = Create(name, parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // With anchors and pivot all at the lower left, the anchored position and the size delta
        // are the rectangle itself.
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({r.width, r.height});
        rt->SetAnchoredPosition({r.x, r.y});
        return go->AddComponent<Image>();
    }

    static std::string HitAt(const Vector2& p) {
        // Asks for the topmost graphic directly, without input or frames, and turns null into a
        // word so that a failure reads clearly.
        Graphic* g = UiInput::RaycastGraphic(p);
        return g ? g->name() : "nothing";
    }
};

TEST_F(TouchTest, ScriptTapsAButtonFlipsAToggleDragsASliderAndPicksFromADropdown) {
    LoadScene(kMenuScene);
    // Frames count from Play. The presses are spaced so that the Frames calls below can stop
    // between a press and its release, and again while the dropdown is open.
    auto script = InputScript::Parse(R"(# on the button's caption, which takes the touch for it
frame 2: touch 0 began 600 610
frame 3: touch 0 ended
frame 5: touch 1 began 640 500
frame 6: touch 1 ended
frame 8: mouse move 540 400; mouse down 0
frame 9: mouse move 740 410
frame 10: mouse move 900 380
frame 11: mouse up 0
frame 13: touch 0 began 640 280
frame 14: touch 0 ended
frame 16: touch 0 began 700 150
frame 17: touch 0 ended 700 150
)");
    ASSERT_TRUE(script && script->errors().empty());
    script->Play();

    // Stops after the press of frame 2: the button looks pressed, but a click needs the release as
    // well.
    Frames(2);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Find<Button>("/Canvas/Play")->currentSelectionState(), SelectionState::Pressed);
    Frames(1);  // heard in the frame the finger lifts
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OpenMenu"}));
    EXPECT_EQ(Find<Button>("/Canvas/Play")->currentSelectionState(), SelectionState::Normal);

    // Runs up to frame 14, where the first tap on the dropdown has opened its list but chosen
    // nothing.
    Frames(11);
    EXPECT_NE(DumpVisibleUi().find("Level: dropdown 0 \"Easy\" open\n"), std::string::npos) << DumpVisibleUi();
    Frames(3);
    EXPECT_FALSE(Find<Dropdown>("/Canvas/Level")->isExpanded());
    // The toggle starts on, so its tap reports false. The slider spans x 440 to 840: 540 gives 100
    // / 400 = 0.25, 740 gives 0.75, and 900 is cut to 1. The dropdown's rows go down from y 260,
    // so 150 falls in the third, 140 to 180, which is index 2.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OpenMenu", "SetQuality false", "SetNewVolume 0.250000",
                                                 "SetNewVolume 0.750000", "SetNewVolume 1.000000", "SetNewDiff 2"}));
    // The caption's default 100 x 100 rectangle is centred on the button and covers (600, 610),
    // which is why the first touch landed on the text. The closed dropdown no longer says "open".
    EXPECT_EQ(DumpVisibleUi(),
              "canvas \"Canvas\" 1280x800 scale 1\n"
              "  Play: image none colour (1, 1, 1, 1) fill 1 at (540, 570, 200, 60)\n"
              "  Play: button\n"
              "  Play/Caption: text \"Play\" size 14 colour (1, 1, 1, 1) at (590, 550, 100, 100)\n"
              "  Sound: image none colour (1, 1, 1, 1) fill 1 at (610, 470, 60, 60)\n"
              "  Sound: toggle off\n"
              "  Volume: image none colour (1, 1, 1, 1) fill 1 at (440, 380, 400, 40)\n"
              "  Volume: slider 1\n"
              "  Level: image none colour (1, 1, 1, 1) fill 1 at (540, 260, 200, 40)\n"
              "  Level: dropdown 2 \"Hard\"\n");
}

TEST_F(TouchTest, ATapIsAPressAndAReleaseOnTheSameWidget) {
    LoadScene(kMenuScene);
    struct Case {
        const char* what;
        Vector2 down, up;
        bool cancel;
    };
    const Case cases[] = {
        {"lifted on another widget", {640, 600}, {640, 500}, false},
        {"lifted outside every widget", {640, 600}, {100, 100}, false},
        {"pressed outside, lifted on it", {100, 100}, {640, 600}, false},
        {"canceled by the platform", {640, 600}, {640, 600}, true},
    };
    for (const Case& c : cases) {
        InputDriver::BeginTouch(0, c.down);
        InputDriver::MoveTouch(0, c.up);
        if (c.cancel) InputDriver::CancelTouch(0);
        else InputDriver::EndTouch(0);
        // One frame for each of the three queued events, so that no case leaks into the next.
        Frames(3);
        EXPECT_TRUE(Calls().empty()) << c.what;
        EXPECT_EQ(Find<Button>("/Canvas/Play")->currentSelectionState(), SelectionState::Normal) << c.what;
    }
    // Moving off and back before lifting still clicks.
    InputDriver::BeginTouch(0, {640, 600});
    InputDriver::MoveTouch(0, {100, 100});
    // Comes back to another point of the button, inside x 540 to 740 and y 570 to 630. The widget
    // has to match, not the spot.
    InputDriver::MoveTouch(0, {700, 590});
    InputDriver::EndTouch(0);
    Frames(4);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OpenMenu"}));
}

TEST_F(TouchTest, NothingUnderASwitchedOffCanvasTakesATap) {
    LoadScene(kMenuScene);
    auto* canvas = Find<Canvas>("/Canvas");
    canvas->SetEnabled(false);
    // Aimed at the button and then at the toggle, both of which answer at these points while the
    // canvas is on.
    Tap({640, 600});
    Tap({640, 500});
    EXPECT_TRUE(Calls().empty());
    canvas->SetEnabled(true);
    Tap({640, 600});
    // A single entry: the earlier taps were dropped, not saved up until the canvas came back.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OpenMenu"}));
}

TEST_F(TouchTest, TheTopmostGraphicTakesTheTouch) {
    Canvas* hud = MakeCanvas("Hud");
    Image* back = Panel(hud, "Back", {0, 0, 400, 400});
    Image* front = Panel(hud, "Front", {100, 100, 100, 100});
    Panel(back, "BackChild", {0, 0, 50, 50});
    Canvas* pause = MakeCanvas("Pause");
    // Covers 150 to 450 both ways, so (160, 160) lies on Back, Front and Sheet at once. The steps
    // below peel these off one by one.
    Image* sheet = Panel(pause, "Sheet", {150, 150, 300, 300});

    EXPECT_EQ(HitAt({120, 120}), "Front");    // a later sibling is above an earlier one
    EXPECT_EQ(HitAt({20, 20}), "BackChild");  // a child is above its parent
    EXPECT_EQ(HitAt({160, 160}), "Sheet");    // of equal orders the later canvas is above
    EXPECT_EQ(HitAt({500, 500}), "nothing");
    // A higher order beats the later creation that put the sheet on top.
    hud->SetSortingOrder(1);
    EXPECT_EQ(HitAt({160, 160}), "Front");
    // The image is still drawn but lets touches through to the one behind it.
    front->SetRaycastTarget(false);
    EXPECT_EQ(HitAt({160, 160}), "Back");
    // Switches off the image alone, not its object, so BackChild goes on taking touches, as the
    // last check shows.
    back->SetEnabled(false);
    EXPECT_EQ(HitAt({160, 160}), "Sheet");
    sheet->gameObject()->SetActive(false);
    EXPECT_EQ(HitAt({160, 160}), "nothing");
    EXPECT_EQ(HitAt({20, 20}), "BackChild");
}

// As in the usual widget systems, a widget that does not take input still
// stops the touch: what lies below it is not pressed.
TEST_F(TouchTest, AWidgetOnTopBlocksUnlessItIsInactive) {
    Canvas* canvas = MakeCanvas("Menu");
    // The button shares the panel's object, and the panel's image is what a touch hits on its
    // behalf.
    auto* below = Panel(canvas, "Below", {0, 0, 200, 200})->gameObject()->AddComponent<Button>();
    auto* above = Panel(canvas, "Above", {0, 0, 100, 100})->gameObject()->AddComponent<Button>();
    int belowClicks = 0, aboveClicks = 0;
    below->onClick.AddListener([&] { ++belowClicks; });
    above->onClick.AddListener([&] { ++aboveClicks; });

    above->SetInteractable(false);
    // Null, not the lower button: the blocked widget is not skipped in favour of the next one
    // down.
    EXPECT_EQ(UiInput::WidgetAt({50, 50}), nullptr);
    Tap({50, 50});
    EXPECT_EQ(belowClicks + aboveClicks, 0);
    above->SetEnabled(false);  // its image still stops the touch, and belongs to no other widget
    Tap({50, 50});
    EXPECT_EQ(belowClicks, 0);
    // An inactive object takes its image with it, so nothing is left to stop the touch.
    above->gameObject()->SetActive(false);
    Tap({50, 50});
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(aboveClicks, 0);
}

TEST_F(TouchTest, SliderFollowsTheFingerAlongItsRectangle) {
    LoadScene(kMenuScene);
    auto* slider = Find<Slider>("/Canvas/Volume");
    slider->SetMinValue(0);
    slider->SetMaxValue(10);
    // The range is changed from code, so none of these three setters may appear in the list of
    // calls at the end.
    slider->SetWholeNumbers(true);
    struct Case {
        float x, value;
    };
    // x 440..840: left edge, a third of the way (3.33 rounds to 3), past the right edge, back before the left.
    const Case cases[] = {{440, 0}, {573.3f, 3}, {2000, 10}, {-50, 0}};
    // The press alone sets the value: (640 - 440) / 400 x 10 = 5.
    InputDriver::BeginTouch(3, {640, 400});
    Frames(1);
    EXPECT_EQ(slider->value(), 5.0f);
    for (const Case& c : cases) {
        // y 300 is below the slider's strip of 380 to 420. Once pressed, the slider keeps the
        // finger wherever it goes and reads only its x.
        InputDriver::MoveTouch(3, {c.x, 300});
        Frames(1);
        EXPECT_EQ(slider->value(), c.value) << c.x;
    }
    InputDriver::EndTouch(3);
    Frames(1);
    // One call for each change of value; lifting the finger adds none.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"SetNewVolume 5.000000", "SetNewVolume 0.000000", "SetNewVolume 3.000000",
                                        "SetNewVolume 10.000000", "SetNewVolume 0.000000"}));
}

TEST_F(TouchTest, AnOpenDropdownListTakesTheNextTap) {
    LoadScene(kMenuScene);
    auto* dropdown = Find<Dropdown>("/Canvas/Level");
    Tap({640, 280});
    ASSERT_TRUE(dropdown->isExpanded());
    // The widget's lower edge is at 260 and a row is 40 high, so row 0 starts at 220 and row 1 at
    // 180.
    EXPECT_EQ(dropdown->itemRect(1), (Rect{540, 180, 200, 40}));
    // The list covers the slider's row below it; a tap outside the list only closes it.
    Tap({640, 600});
    EXPECT_FALSE(dropdown->isExpanded());
    // The tap was right on the Play button, yet OpenMenu is missing: the open list used the tap
    // up.
    EXPECT_TRUE(Calls().empty());
    Tap({640, 280});
    // y 190 is inside row 1, 180 to 220.
    Tap({640, 190});
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_FALSE(dropdown->isExpanded());
    // Picking the option already chosen closes the list without a call.
    Tap({640, 280});
    Tap({640, 190});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SetNewDiff 1"}));
    // A list whose widget goes away closes with it.
    Tap({640, 280});
    dropdown->gameObject()->SetActive(false);
    EXPECT_FALSE(dropdown->isExpanded());
    // The same point that only closed the list before now reaches Play, so a list that went away
    // with its widget no longer holds the input.
    Tap({640, 600});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SetNewDiff 1", "OpenMenu"}));
}

// A panel that starts hidden opens and closes from buttons bound to its switch.
TEST_F(WidgetTest, ButtonsShowAndHideAPanelThroughItsSwitch) {
    // The switch sits on the panel it hides, so Show must work on an inactive target. Keep names
    // no argument for SetActive, so the panel gets the toggle's new value.
    LoadScene(R"({ "objects": [
      { "name": "Menu", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Open", "components": [ { "type": "Button", "fields": { "onClick": [
            { "target": { "ref": "panel" }, "method": "Show" } ] } } ] },
        { "name": "Panel", "id": "panel", "active": false, "components": [ { "type": "ActiveSwitch" } ], "children": [
          { "name": "Close", "components": [ { "type": "Button", "fields": { "onClick": [
              { "target": { "ref": "panel" }, "method": "Hide" } ] } } ] },
          { "name": "Keep", "components": [ { "type": "Toggle", "fields": { "isOn": true, "onValueChanged": [
              { "target": { "ref": "panel" }, "method": "SetActive" } ] } } ] } ] } ] } ] })");
    // Binding to a target that starts inactive is no fault and must not be reported.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.Dump();
    GameObject* panel = GameObject::Find("/Menu/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Find<Button>("/Menu/Open")->SimulateClick());
    EXPECT_TRUE(panel->activeSelf());
    // The button hides its own parent from within its click, and the click still counts as
    // accepted.
    EXPECT_TRUE(Find<Button>("/Menu/Panel/Close")->SimulateClick());
    EXPECT_FALSE(panel->activeSelf());
    // Close has hidden the panel, and a hidden toggle would refuse the click.
    panel->SetActive(true);
    // The toggle starts on, so this click sends false and the panel closes.
    EXPECT_TRUE(Find<Toggle>("/Menu/Panel/Keep")->SimulateClick());
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
