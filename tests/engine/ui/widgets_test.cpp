#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/field_codec.h"
#include "engine/scene/scene_manager.h"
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
#include "support/engine_fixture.h"

namespace {

using namespace engine;

std::vector<std::string>& Calls() {
    static std::vector<std::string> c;
    return c;
}

// Stands for a settings loader: the scene binds its methods to the widgets.
class SettingsProbe : public Component {
    KV_COMPONENT(SettingsProbe, Component)
public:
    void SetQuality(bool on) { Calls().push_back(std::string("SetQuality ") + (on ? "true" : "false")); }
    void SetNewVolume(float v) { Calls().push_back("SetNewVolume " + std::to_string(v)); }
    void SetNewDiff(int v) { Calls().push_back("SetNewDiff " + std::to_string(v)); }
    void OpenMenu() { Calls().push_back("OpenMenu"); }
    void SetLimit(bool on) { Calls().push_back(std::string("SetLimit ") + (on ? "true" : "false")); }
    void ShowPanel(int index) { Calls().push_back("ShowPanel " + std::to_string(index)); }
};

KV_REGISTER(SettingsProbe) {
    t.Method(Name("SetQuality"), &SettingsProbe::SetQuality)
        .Method(Name("SetNewVolume"), &SettingsProbe::SetNewVolume)
        .Method(Name("SetNewDiff"), &SettingsProbe::SetNewDiff)
        .Method(Name("OpenMenu"), &SettingsProbe::OpenMenu)
        .Method(Name("SetLimit"), &SettingsProbe::SetLimit)
        .Method(Name("ShowPanel"), &SettingsProbe::ShowPanel);
}

class WidgetTest : public kvtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Calls().clear();
    }

    void LoadScene(const std::string& json) {
        auto dir = kvtest::MakeTempDir("ui");
        std::ofstream(dir / "Ui.scene.json") << json;
        ASSERT_TRUE(SceneManager::LoadSceneFile(dir / "Ui.scene.json"));
    }

    template <class T>
    T* Find(const char* path) {
        GameObject* go = GameObject::Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
};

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
    toggle->onValueChanged.AddListener([&](bool) { ++runtimeCalls; });
    slider->onValueChanged.AddListener([&](float) { ++runtimeCalls; });
    dropdown->onValueChanged.AddListener([&](int) { ++runtimeCalls; });

    toggle->SetIsOn(true);
    slider->SetValue(0.8f);
    dropdown->SetValue(2);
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
    button->onClick.AddListener([] { Calls().push_back("run-time click"); });

    EXPECT_TRUE(toggle->SimulateClick());
    EXPECT_TRUE(slider->SimulateSetValue(0.5f));
    EXPECT_TRUE(slider->SimulateSetValue(0.5f));  // no change: no call
    EXPECT_TRUE(dropdown->SimulateSelect(0));
    EXPECT_TRUE(button->SimulateClick());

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
    auto* inner = Create("Inner", canvas->transform());
    inner->AddComponent<Canvas>();
    auto* deep = Create("Deep", Create("Row", inner->transform())->transform())->AddComponent<Button>();
    int deepClicks = 0;
    deep->onClick.AddListener([&] { ++deepClicks; });

    canvas->SetEnabled(false);
    EXPECT_FALSE(button->SimulateClick());
    EXPECT_FALSE(Find<Toggle>("/Canvas/Quality")->SimulateClick());
    EXPECT_FALSE(Find<Slider>("/Canvas/Volume")->SimulateSetValue(0.9f));
    EXPECT_FALSE(Find<Dropdown>("/Canvas/Difficulty")->SimulateSelect(2));
    EXPECT_FALSE(deep->SimulateClick());
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(deepClicks, 0);

    canvas->SetEnabled(true);
    inner->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_FALSE(deep->SimulateClick());
    EXPECT_TRUE(button->SimulateClick());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OpenMenu", "ShowPanel 2"}));
}

TEST_F(WidgetTest, ValuesAreKeptInRange) {
    LoadScene(kSettingsScene);
    auto* slider = Find<Slider>("/Canvas/Volume");
    auto* dropdown = Find<Dropdown>("/Canvas/Difficulty");
    slider->SetValue(4.0f);
    EXPECT_EQ(slider->value(), 1.0f);
    slider->SetWholeNumbers(true);
    slider->SetMaxValue(10.0f);
    slider->SimulateSetValue(3.4f);
    EXPECT_EQ(slider->value(), 3.0f);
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
    button->onClick.AddListener(page, [&] { ++pageCalls; });
    const ListenerId other = button->onClick.AddListener([&] { ++otherCalls; });
    button->SimulateClick();
    Destroy(page);
    Frames(1);
    button->SimulateClick();
    button->onClick.RemoveListener(other);
    button->SimulateClick();
    EXPECT_EQ(pageCalls, 1);
    EXPECT_EQ(otherCalls, 2);
    EXPECT_EQ(button->onClick.listenerCount(), 0);
}

TEST_F(WidgetTest, ListenerMayRemoveItselfWhileTheEventRuns) {
    auto* button = Create("B")->AddComponent<Button>();
    int calls = 0;
    ListenerId self = 0;
    self = button->onClick.AddListener([&] {
        ++calls;
        button->onClick.RemoveListener(self);
    });
    button->onClick.AddListener([&] { ++calls; });
    button->SimulateClick();
    button->SimulateClick();
    EXPECT_EQ(calls, 3);
}

// Checked at load, so a misspelt method shows before anyone taps; the tap
// itself then runs the listeners that work without warning again.
TEST_F(WidgetTest, ListenerWithoutTargetOrMethodWarnsAtLoadAndTheRestRun) {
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
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Toggle on 'Menu/Hidden': a UI listener calls SetQualty, which "
                                                "SettingsProbe on 'Menu/Probe' has not got"))
        << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u) << log.Dump();

    Find<Button>("/Menu/B")->SimulateClick();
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
    button->onClick.persistentCalls().push_back(call);
    Instantiate(button->gameObject());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "a UI listener calls Nope, which SettingsProbe on 'Settings' has not got"))
        << log.Dump();
}

TEST_F(WidgetTest, SelectableColoursTintTheTargetGraphic) {
    auto* go = Create("Button");
    auto* image = go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    ColorBlock colors = button->colors();
    colors.normalColor = {1, 0, 0, 1};
    colors.disabledColor = {0.5f, 0.5f, 0.5f, 0.5f};
    colors.highlightedColor = {0, 1, 0, 1};
    button->SetColors(colors);
    image->SetColor({1, 1, 1, 0.5f});
    EXPECT_EQ(image->shownColor(), Color(1, 0, 0, 0.5f));
    button->SimulatePointerEnter();
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
    EXPECT_EQ(image->shownColor(), Color(0, 1, 0, 0.5f));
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
    EXPECT_EQ(check->shownColor().a, 1.0f);
    toggle->SetIsOn(false);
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
    dd->options()[1].text = "Russian";
    EXPECT_EQ(caption->text(), "RUSSIAN");
    dd->RefreshShownValue();
    EXPECT_EQ(caption->text(), "Russian");
    dd->ClearOptions();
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
    dd->options() = {{"English", nullptr}};
    EXPECT_EQ(DumpVisibleUi(), "canvas \"Menu\" 1280x800 scale 1\n  Lang: dropdown 2 \"\"\n");
}

TEST_F(WidgetTest, ImageFillAmountIsNotClampedAndMissingSpriteGivesNone) {
    auto* image = Create("Bar")->AddComponent<Image>();
    image->SetFillAmount(1.25f);
    EXPECT_EQ(image->fillAmount(), 1.25f);
    image->SetFillAmount(-0.5f);
    EXPECT_EQ(image->fillAmount(), -0.5f);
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
    bool show = true;
    void OnGUI() override {
        if (!show) return;
        GuiStyle style;
        style.fontSize = 27;
        style.textColor = {1, 1, 1, 0.5f};
        ImmediateGui::Label({0, 0, 1920, 21}, "16.7 ms (60 fps)", style);
    }
};

KV_REGISTER(FrameTimeLabel) {}

TEST_F(WidgetTest, LabelsAreWhatWasDrawnThisFrame) {
    auto* overlay = Create("FPS")->AddComponent<FrameTimeLabel>();
    Frames(3);
    ASSERT_EQ(ImmediateGui::labels().size(), 1u);
    const GuiLabel& label = ImmediateGui::labels()[0];
    EXPECT_EQ(label.text, "16.7 ms (60 fps)");
    EXPECT_EQ(label.rect, (Rect{0, 0, 1920, 21}));
    EXPECT_EQ(label.style.fontSize, 27);
    EXPECT_EQ(label.style.alignment, TextAnchor::UpperLeft);
    overlay->show = false;
    Frames(1);
    EXPECT_TRUE(ImmediateGui::labels().empty());
}

TEST_F(WidgetTest, DumpShowsOnlyWhatIsVisible) {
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
    Frames(1);
    EXPECT_EQ(DumpVisibleUi(),
              "canvas \"GuiCanvas\" 1280x800 scale 1\n"
              "  Holder/Health: text \"hp: 100\" size 20 colour (1, 1, 1, 1) at (10, 20, 160, 30)\n"
              "  Holder/Cross: image \"Textures/Gui/Cross\" colour (1, 1, 1, 1) fill 0.5 at (608, 368, 64, 64)\n"
              "label \"16.7 ms (60 fps)\" at (0, 0, 1920, 21)\n");
}

}  // namespace
