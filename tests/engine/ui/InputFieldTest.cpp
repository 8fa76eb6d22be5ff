// Editing a one-line field: focus by tapping, typing through Input, the caret and its keys, the length limit
// in characters, control characters dropped, and the end-of-edit event on Return, Back and a tap elsewhere.
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Builds a canvas with one input field in a test world and edits it by two routes. Text and keys
// handed to the global Input state are taken up when the world steps, so Type and Press each step
// it. Calls on the field itself, such as Insert or SetText, are checked straight away without a
// step. The listeners log the change and end-of-edit events in two vectors, which the tests
// compare with the field's text. Input outlives a scene, so it is reset at both ends to keep keys
// and text from leaking between tests.
struct FieldScene {
    testing_support::TestWorld world{"ui"};
    ui_test::ScreenSize screen{1080, 1920};
    // Members initialise in declaration order: the field's initialiser reads this canvas, so the
    // canvas must stay above it.
    Canvas& canvas = UiFactory::CreateCanvas("Canvas");
    InputField& field = UiFactory::CreateInputField(canvas.Owner(), "Name", nullptr, {700, 120}, "Your name");
    std::vector<std::string> ended;
    std::vector<std::string> changed;

    FieldScene() {
        Input::Reset();
        field.OnEndEdit().AddListener([this](const std::string& text) { ended.push_back(text); });
        field.OnValueChanged().AddListener([this](const std::string& text) { changed.push_back(text); });
    }
    ~FieldScene() { Input::Reset(); }
    void Type(const std::string& text) {
        Input::TextEntered(text);
        world.Step();
    }
    void Press(Key key) {
        Input::KeyPressed(key);
        world.Step();
        // The release gets a step of its own, so the key is up again before the next Press and
        // repeated calls count as separate presses.
        Input::KeyReleased(key);
        world.Step();
    }
};

} // namespace

TEST(InputFieldTest, TappingFocusesAndTypingEditsAtTheCaret) {
    FieldScene s;
    s.field.SetTextWithoutNotify("Player");
    EXPECT_FALSE(s.field.IsEditing());
    s.Type("x"); // not focused: ignored
    EXPECT_EQ(s.field.Text(), "Player");

    EXPECT_TRUE(EventSystem::Current().TapObject(s.field.Owner()));
    EXPECT_TRUE(s.field.IsEditing());
    EXPECT_TRUE(Input::TextInputActive()); // the keyboard is asked for
    // Backspace removes what is before the caret, so the caret must stand behind all six letters
    // for six presses to empty the field.
    s.field.MoveCaretToEnd();
    for (int i = 0; i < 6; ++i) {
        s.Press(Key::Backspace);
    }
    EXPECT_EQ(s.field.Text(), "");
    EXPECT_TRUE(s.field.Placeholder()->Owner().ActiveSelf());
    s.Type("Zoë");
    s.Type(" Ağaç");
    EXPECT_EQ(s.field.Text(), "Zoë Ağaç");
    EXPECT_FALSE(s.field.Placeholder()->Owner().ActiveSelf());
    EXPECT_EQ(s.field.TextLabel()->Text(), "Zoë Ağaç");
    // The index counts characters, not bytes: the text has 8 characters but takes 11 bytes in
    // UTF-8.
    EXPECT_EQ(s.field.CaretIndex(), 8u);
    s.Press(Key::Home);
    s.Press(Key::Right);
    s.Press(Key::Delete); // removes the 'o'
    s.Type("ö");
    EXPECT_EQ(s.field.Text(), "Zöë Ağaç");
    // End puts the caret at 8 and Left at 7, before the last letter, so Backspace takes the
    // character at index 6.
    s.Press(Key::End);
    s.Press(Key::Left);
    s.Press(Key::Backspace); // the 'a' before the last letter
    EXPECT_EQ(s.field.Text(), "Zöë Ağç");
    EXPECT_EQ(s.changed.back(), "Zöë Ağç");
    EXPECT_TRUE(s.ended.empty());

    s.Press(Key::Return);
    EXPECT_FALSE(s.field.IsEditing());
    EXPECT_FALSE(Input::TextInputActive());
    EXPECT_EQ(s.ended, (std::vector<std::string>{"Zöë Ağç"}));
}

TEST(InputFieldTest, TheLimitCountsCharactersAndControlCharactersAreDropped) {
    FieldScene s;
    s.field.SetCharacterLimit(5);
    s.field.Activate();
    // Six letters against a limit of five: the part that fits goes in, rather than the whole
    // insert being refused.
    s.field.Insert("Ğüşıöç");
    EXPECT_EQ(s.field.Text(), "Ğüşıö"); // five letters, ten bytes
    s.field.Insert("x");
    EXPECT_EQ(s.field.Text(), "Ğüşıö");
    // The literal is split because a hex escape would swallow the following d. Dropping comes
    // before counting: seven characters go in and four remain, so the d still fits the limit of
    // five.
    s.field.SetText("a\nb\tc\x7f"
                    "d");
    EXPECT_EQ(s.field.Text(), "abcd");
    s.field.SetText("<b>bold</b>");
    EXPECT_EQ(s.field.Text(), "<b>bo");
    EXPECT_FALSE(s.field.TextLabel()->RichTextEnabled()); // shown as typed
    // Lowering the limit cuts the existing text at once, and the caret has to come back inside it.
    s.field.SetCharacterLimit(2);
    EXPECT_EQ(s.field.Text(), "<b");
    EXPECT_LE(s.field.CaretIndex(), 2u);
}

TEST(InputFieldTest, EditingEndsWhenTheFocusMovesOrBackIsPressed) {
    FieldScene s;
    Button& other = UiFactory::CreateButton(s.canvas.Owner(), "Other", nullptr, {200, 200});
    other.Owner().GetComponent<RectTransform>()->SetAnchoredPosition({0, -500});
    EventSystem::Current().TapObject(s.field.Owner());
    s.field.Insert("Ana");
    EventSystem::Current().TapObject(other.Owner());
    EXPECT_FALSE(s.field.IsEditing());
    EXPECT_EQ(s.ended, (std::vector<std::string>{"Ana"}));

    EventSystem::Current().TapObject(s.field.Owner());
    EXPECT_TRUE(s.field.IsEditing());
    s.Press(Key::Escape);
    EXPECT_FALSE(s.field.IsEditing());
    // The second edit changed nothing, yet ending it still raises the event.
    EXPECT_EQ(s.ended.size(), 2u);

    // A field that is not interactable does not take the focus.
    s.field.SetInteractable(false);
    EventSystem::Current().TapObject(s.field.Owner());
    EXPECT_FALSE(s.field.IsEditing());
}

TEST(InputFieldTest, TheCaretBlinksAtTheInsertionPoint) {
    FieldScene s;
    s.field.Activate();
    s.field.Insert("Ali");
    UiSystem::Current().Layout();
    GameObject* caret = s.field.TextLabel()->Owner().FindChild("Caret");
    ASSERT_NE(caret, nullptr);
    auto* image = caret->GetComponent<UiImage>();
    Label& label = *s.field.TextLabel();
    float endX = label.Layout().CaretPosition(3).x;
    // Column 3 of the caret's matrix is its origin in world space; the label's inverse brings it
    // into the space CaretPosition uses.
    glm::vec2 caretLocal = glm::vec2(glm::inverse(label.GetRectTransform().LocalToWorld()) *
                                     caret->GetComponent<RectTransform>()->LocalToWorld()[3]);
    EXPECT_NEAR(caretLocal.x, endX, 0.01f);
    s.field.SetCaretIndex(0);
    // Measured again with no layout call or step between, so the new index must already show in
    // the transform.
    caretLocal = glm::vec2(glm::inverse(label.GetRectTransform().LocalToWorld()) *
                           caret->GetComponent<RectTransform>()->LocalToWorld()[3]);
    EXPECT_NEAR(caretLocal.x, label.Layout().CaretPosition(0).x, 0.01f);
    bool seenOn = false, seenOff = false;
    // Blinking shows in the image's alpha, and the 90 steps must be enough to meet both phases.
    for (int i = 0; i < 90; ++i) {
        s.world.Step();
        (image->Alpha() > 0.0f ? seenOn : seenOff) = true;
    }
    EXPECT_TRUE(seenOn);
    EXPECT_TRUE(seenOff);
    s.field.Deactivate();
    EXPECT_EQ(image->Alpha(), 0.0f);
}
