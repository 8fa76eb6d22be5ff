/*
 * Runs a single-line text editor on top of a label. Focus changes start and end the editing state,
 * and while it lasts OnUpdate turns typed text and keys into calls of the public editing methods.
 * Those decode the UTF-8 text to code points, change it at the caret, encode it again, and call
 * Refresh before raising OnValueChanged, so listeners find the labels already up to date. Refresh
 * is the one place that brings the label, placeholder and caret image in line with the state.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::u32string Printable(std::string_view utf8) {
    std::u32string out;
    for (char32_t c : Utf8::Decode(utf8)) {
        if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c != 0x2028 && c != 0x2029) {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

void InputField::SetTextLabel(Label* label) {
    textLabel = Handle<Label>(label);
    if (label != nullptr) {
        label->SetRichTextEnabled(false);
        label->SetWrap(false);
    }
    Refresh();
}

void InputField::SetPlaceholder(Label* label) {
    placeholder = Handle<Label>(label);
    Refresh();
}

void InputField::SetTextWithoutNotify(std::string_view value) {
    std::u32string chars = Printable(value);
    // The limit is applied after unprintable characters are dropped, so they do not use up room.
    if (characterLimit > 0 && chars.size() > static_cast<size_t>(characterLimit)) {
        chars.resize(static_cast<size_t>(characterLimit));
    }
    text = Utf8::Encode(chars);
    // The caret keeps its place unless the new text is shorter, in which case it moves to the end.
    caret = std::min(caret, chars.size());
    Refresh();
}

void InputField::SetText(std::string_view value) {
    std::string before = text;
    SetTextWithoutNotify(value);
    if (text != before) {
        onValueChanged.Invoke(text);
    }
}

void InputField::SetCharacterLimit(int value) {
    characterLimit = std::max(0, value);
    // Setting the text to itself cuts it to the new limit and raises OnValueChanged if anything
    // was lost. The view points into text, which works because Printable decodes it into a
    // separate string before text is assigned.
    SetText(text);
}

void InputField::SetInteractable(bool value) {
    interactable = value;
    if (!interactable && editing) {
        Deactivate();
    }
}

void InputField::Activate() {
    if (!interactable || !IsActiveAndEnabled()) {
        return;
    }
    if (EventSystem::Current().Selected() != &Owner()) {
        EventSystem::Current().SetSelected(&Owner());
    } else if (!editing) {
        // The object can hold the focus without being edited, for instance if it was selected
        // while not interactable; selecting it again would change nothing, so editing is started
        // directly.
        OnSelect();
    }
}

void InputField::Deactivate() {
    if (EventSystem::Current().Selected() == &Owner()) {
        EventSystem::Current().SetSelected(nullptr); // runs OnDeselect
    } else if (editing) {
        EndEdit();
    }
}

void InputField::OnSelect() {
    if (!interactable || editing) {
        return;
    }
    editing = true;
    caret = Utf8::Length(text);
    blinkStart = Time::RealTime();
    Input::SetTextInputActive(true);
    Refresh();
}

void InputField::OnDeselect() {
    if (editing) {
        EndEdit();
    }
}

// Clears editing before raising the event, so a listener that calls Deactivate does not end the
// same edit twice. The event comes last, when text input is off and the caret hidden.
void InputField::EndEdit() {
    editing = false;
    Input::SetTextInputActive(false);
    Refresh();
    onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(const PointerEvent& event) {
    // Starting an edit puts the caret at the end, so the tapped position has to be applied
    // afterwards.
    Activate();
    Label* label = textLabel.Get();
    if (!editing || label == nullptr) {
        return;
    }
    glm::vec2 local;
    if (label->GetRectTransform().ScreenToLocal(event.position, local)) {
        SetCaretIndex(label->Layout().IndexAt(local));
    }
}

void InputField::SetCaretIndex(size_t index) {
    caret = std::min(index, Utf8::Length(text));
    blinkStart = Time::RealTime();
    Refresh();
}

void InputField::MoveCaret(int characters) {
    // Signed arithmetic lets a step left from 0 become -1 and be raised to 0 instead of wrapping
    // to a huge index. SetCaretIndex limits the other end.
    long long moved = static_cast<long long>(caret) + characters;
    SetCaretIndex(static_cast<size_t>(std::max(0LL, moved)));
}

void InputField::MoveCaretToEnd() {
    SetCaretIndex(Utf8::Length(text));
}

void InputField::Insert(std::string_view utf8) {
    std::u32string chars = Utf8::Decode(text);
    std::u32string added = Printable(utf8);
    if (characterLimit > 0) {
        // With a limit of 10 and 8 characters present, room is 2 and a paste of 5 keeps its first
        // 2. Testing the size first keeps the unsigned subtraction from wrapping.
        size_t room = chars.size() < static_cast<size_t>(characterLimit) ? characterLimit - chars.size() : 0;
        if (added.size() > room) {
            added.resize(room);
        }
    }
    if (added.empty()) {
        return;
    }
    size_t at = std::min(caret, chars.size());
    chars.insert(at, added);
    text = Utf8::Encode(chars);
    caret = at + added.size();
    // Restarting the blink keeps the caret visible right after each keystroke.
    blinkStart = Time::RealTime();
    Refresh();
    onValueChanged.Invoke(text);
}

void InputField::Backspace() {
    std::u32string chars = Utf8::Decode(text);
    if (caret == 0 || chars.empty()) {
        return;
    }
    size_t at = std::min(caret, chars.size());
    chars.erase(at - 1, 1);
    text = Utf8::Encode(chars);
    caret = at - 1;
    blinkStart = Time::RealTime();
    Refresh();
    onValueChanged.Invoke(text);
}

void InputField::DeleteForward() {
    std::u32string chars = Utf8::Decode(text);
    if (caret >= chars.size()) {
        return;
    }
    // The caret stays put, as the characters after it move up to it.
    chars.erase(caret, 1);
    text = Utf8::Encode(chars);
    Refresh();
    onValueChanged.Invoke(text);
}

void InputField::DemandFrames(FrameDemand& demand) const {
    if (editing) {
        demand.Now("an input field being edited");
    }
}

void InputField::OnUpdate() {
    if (!editing) {
        return;
    }
    Handle<InputField> self(this);
    // Typed text goes in before the keys are handled, so a Backspace in the same frame acts on the
    // text including it.
    if (const std::string& typed = Input::TextThisFrame(); !typed.empty()) {
        Insert(typed);
    }
    if (Input::GetKeyDown(Key::Backspace)) {
        Backspace();
    }
    if (Input::GetKeyDown(Key::Delete)) {
        DeleteForward();
    }
    if (Input::GetKeyDown(Key::Left)) {
        MoveCaret(-1);
    }
    if (Input::GetKeyDown(Key::Right)) {
        MoveCaret(1);
    }
    if (Input::GetKeyDown(Key::Home)) {
        MoveCaretToStart();
    }
    if (Input::GetKeyDown(Key::End)) {
        MoveCaretToEnd();
    }
    if (self && (Input::GetKeyDown(Key::Return) || Input::BackPressed())) {
        Deactivate();
        return;
    }
    if (self) {
        Refresh(); // the caret blinks
    }
}

void InputField::OnDisable() {
    if (editing) {
        // Without this, the platform's text input would stay on for a field that no longer
        // updates.
        Deactivate();
    }
}

void InputField::EnsureCaret() {
    Label* label = textLabel.Get();
    if (caretImage || label == nullptr) {
        return;
    }
    GameObject& object = label->Owner().CreateChild("Caret");
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    auto& image = object.AddComponent<UiImage>();
    // Taps on the caret should reach the graphics beneath it.
    image.SetRaycastTarget(false);
    caretImage = Handle<UiImage>(&image);
}

void InputField::Refresh() {
    Label* label = textLabel.Get();
    if (label != nullptr) {
        label->SetText(text);
    }
    if (Label* hint = placeholder.Get()) {
        bool show = text.empty();
        if (hint->Owner().ActiveSelf() != show) {
            hint->Owner().SetActive(show);
        }
    }
    if (!editing) {
        if (UiImage* image = caretImage.Get()) {
            // The caret is hidden by its alpha, so the same image serves the next edit.
            image->SetAlpha(0.0f);
        }
        return;
    }
    EnsureCaret();
    UiImage* image = caretImage.Get();
    if (label == nullptr || image == nullptr) {
        return;
    }
    const TextLayout& layout = label->Layout();
    const Font* font = label->GetFont().get();
    float size = layout.FontSize();
    float ascender = font != nullptr ? font->Ascender() : 0.8f;
    float descender = font != nullptr ? font->Descender() : -0.2f;
    glm::vec2 pen = layout.CaretPosition(caret);
    Rect labelRect = label->GetRectTransform().LocalRect();
    auto& rect = image->GetRectTransform();
    // The descender is negative, so subtracting it adds the part below the baseline. With 0.8 and
    // -0.2 at size 40 the caret is 40 high and 3.2 wide, and its centre is raised by 0.3 x 40 = 12
    // from the pen.
    rect.SetSizeDelta(glm::vec2(std::max(3.0f, size * 0.08f), (ascender - descender) * size));
    // The caret is anchored to the label's centre, while the pen is in the label's local space, so
    // the rectangle's centre is taken off.
    rect.SetAnchoredPosition(pen + glm::vec2(0.0f, (ascender + descender) * 0.5f * size) -
                             labelRect.Center());
    // On for the first 0.53 seconds of each 1.06 since blinkStart.
    bool on = std::fmod(Time::RealTime() - blinkStart, 2.0 * CARET_BLINK_SECONDS) < CARET_BLINK_SECONDS;
    glm::vec4 color = label->Color();
    color.w = on ? color.w : 0.0f;
    image->SetColor(color);
}

} // namespace engine
