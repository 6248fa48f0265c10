// The phone list of the pause menu: entries added by level scripts, their
// texts, the new-message blink and the removals.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/ui/graphic.h"
#include "interface/note_helper.h"
#include "menu_fixture.h"

namespace {

using korvane::NoteHelper;
using Entries = std::vector<std::string>;

class PhoneListTest : public kvtest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Written before Load so that the texts are there when the level starts. The *** in a
        // value marks a line break, which the list shows as a newline.
        WriteLevelTexts({"GATE", "Find the key***to the gate", "CALL", "Call Mira", "PHOTO", "Who is this?"});
        gui = Load();
        PastLevelStart();
    }
    engine::Image* MenuButton() { return gui->menuButtonGui.get(); }

    korvane::InGameGUI* gui = nullptr;
};

TEST_F(PhoneListTest, NewestEntryOnTopWithLineBreaksAndItsOwnKind) {
    NoteHelper::AddSMS("CALL");
    NoteHelper::AddNote("GATE");
    NoteHelper::AddMMS("PHOTO", engine::Resources::Load<engine::Sprite>("Textures/Test/Photo"));
    // A code without a text still makes an entry, with an empty text, so a mistake in a level
    // script stays visible in the list.
    NoteHelper::AddNote("NOSUCHCODE");

    EXPECT_EQ(PhoneList(), (Entries{"sms NOSUCHCODE: ", "mms PHOTO: Who is this?",
                                    "sms GATE: Find the key\nto the gate", "sms CALL: Call Mira"}));
    // Index 1 is the picture entry: it was added third of four, and the newest stands at index 0.
    auto* mms = gui->messagesScroll->GetChild(1)->GetComponent<korvane::MmsItem>();
    EXPECT_EQ(SpriteName(mms->mmsPic.get()), "Photo");
    // An entry made at run time must have unit scale under the list, or it would be drawn at a
    // size other than the template's.
    for (engine::Transform* entry : gui->messagesScroll->children())
        EXPECT_EQ(entry->localScale(), engine::Vector3(1, 1, 1));
}

TEST_F(PhoneListTest, EachEntryRingsAndHoldsTheLogBar) {
    NoteHelper::AddSMS("CALL");
    NoteHelper::AddNoteSMS("GATE");

    const auto& calls = gui->audioSrc->calls();
    // Two entries of different kinds give two sounds, one for each. The count is checked first,
    // since the loop below would pass on an empty list.
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) {
        EXPECT_EQ(call.kind, engine::AudioCall::Kind::PlayOneShot);
        EXPECT_EQ(call.clip, "SmsNotification");
        EXPECT_FLOAT_EQ(call.volume, 0.2f);
    }
    EXPECT_EQ(gui->logMessageGui->text(), "New message on your phone");
    // No frame has been played since the entries were added, so the time is still at its full
    // value; the second entry sets it again and does not add to it.
    EXPECT_EQ(gui->logTextTime, 6);
    EXPECT_TRUE(gui->importantMessage);
}

TEST_F(PhoneListTest, TheMenuButtonBlinksUntilTheMenuOpens) {
    EXPECT_EQ(SpriteName(MenuButton()), "none");
    NoteHelper::AddSMS("CALL");
    EXPECT_EQ(SpriteName(MenuButton()), "Sms");
    EXPECT_TRUE(gui->showSms);

    // Off at once, then switched every half second of game time (31 frames),
    // sampled half-way between the switches.
    Frames(15);
    std::vector<bool> seen{MenuButton()->enabled()};
    for (int i = 0; i < 4; ++i) {
        Frames(31);
        seen.push_back(MenuButton()->enabled());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false}));
    gui->OpenMenu();
    EXPECT_TRUE(MenuButton()->enabled());
    EXPECT_FALSE(gui->blink);
    EXPECT_FALSE(gui->showSms);
    EXPECT_EQ(SpriteName(MenuButton()), "Notes");
    // Looks again after some more play: a switch still pending from before the menu opened must
    // not turn the button off.
    Seconds(0.02f);
    EXPECT_TRUE(MenuButton()->enabled());
}

TEST_F(PhoneListTest, RemovingNotes) {
    // Each case adds entries, removes some with no frame in between and compares what is left,
    // listed from the top.
    struct Case {
        const char* name;
        Entries adds;     // in order: "sms CODE", "note CODE" or "mms CODE"
        Entries removes;  // within one frame
        Entries left;
    };
    // In the first case the list reads GATE, CALL, GATE from the top and RemoveNote takes the
    // upper GATE. In the second the first entry is still a child when the second call comes, so
    // that call has to pass over it. In the third the picture entry on top has the same code but
    // is not a note, so the search goes on below it.
    const std::vector<Case> cases = {
        {"only the upper of two",
         {"note GATE", "sms CALL", "note GATE"},
         {"GATE"},
         {"sms CALL: Call Mira", "sms GATE: Find the key\nto the gate"}},
        {"twice in one frame", {"note GATE", "note GATE"}, {"GATE", "GATE"}, {}},
        {"past a picture entry", {"note GATE", "mms GATE"}, {"GATE"}, {"mms GATE: Find the key\nto the gate"}},
        {"no match", {"sms CALL"}, {"GATE"}, {"sms CALL: Call Mira"}},
        {"remove all notes keeps them",
         {"sms CALL", "note GATE"},
         {"*"},
         {"sms GATE: Find the key\nto the gate", "sms CALL: Call Mira"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& add : c.adds) {
            // Takes what follows the space, so "note GATE" gives GATE; the word in front picks the
            // call below.
            const std::string code = add.substr(add.find(' ') + 1);
            if (add.starts_with("note")) NoteHelper::AddNote(code, nullptr);
            else if (add.starts_with("sms")) NoteHelper::AddSMS(code);
            else NoteHelper::AddMMS(code, nullptr);
        }
        for (const std::string& code : c.removes) {
            if (code == "*") NoteHelper::RemoveAllNotes();
            else NoteHelper::RemoveNote(code);
        }
        // Lets the destroyed entries leave the hierarchy before the list is read.
        Frames(1);
        EXPECT_EQ(PhoneList(), c.left);
        // Empties the list for the next case, and the extra frame keeps its destroyed entries from
        // being children when that case starts.
        gui->RemoveAllMessages();
        Frames(1);
    }
}

TEST_F(PhoneListTest, ClearingTheListRestoresTheButtonOnlyWhenSomethingWasThere) {
    // On an empty list the call leaves the button alone, so its sprite stays unset and does not
    // become "Notes".
    gui->RemoveAllMessages();
    EXPECT_EQ(SpriteName(MenuButton()), "none");

    NoteHelper::AddSMS("CALL");
    NoteHelper::AddSMS("GATE");
    gui->RemoveAllMessages();
    Frames(1);
    EXPECT_EQ(PhoneList(), Entries{});
    // childCount includes entries that are being destroyed, so this check depends on the frame
    // played after the removal.
    EXPECT_EQ(gui->messagesScroll->childCount(), 0);
    EXPECT_EQ(SpriteName(MenuButton()), "Notes");
    EXPECT_FALSE(gui->showSms);
}

TEST_F(PhoneListTest, WithoutAnInterfaceLevelScriptsAreLoggedAndSkipped) {
    // Only the shared reference is cleared. The interface object itself lives on, which is why gui
    // can still be read at the end.
    korvane::LevelControl::gameGui = nullptr;
    NoteHelper::AddSMS("CALL");
    NoteHelper::RemoveNote("CALL");
    NoteHelper::RemoveAllNotes();
    EXPECT_TRUE(log.Contains("no interface in the level: phone entry CALL skipped"));
    EXPECT_EQ(gui->messagesScroll->childCount(), 0);
}

}  // namespace
