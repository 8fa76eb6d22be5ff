// A one-line text entry: tap it to edit (the platform's text input starts, which shows the keyboard on a
// phone), type, move the caret, and finish with Return, Escape/Back or a tap elsewhere, which raises
// OnEndEdit with the text. The text shows in a child label (rich text off, so "<b>" stays as typed) with a
// placeholder label while it is empty; a blinking caret is drawn at the insertion point. A length limit
// counts characters (code points), not bytes; line breaks and other control characters typed or pasted are
// dropped. The editing operations are public so tests and on-screen keyboards can drive them directly.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

#include <string>
#include <string_view>

namespace engine {

class GameObject;
class UiImage;
class Label;

class InputField : public Component, public SelectHandler, public PointerClickHandler {
public:
    static constexpr float CARET_BLINK_SECONDS = 0.53f;

    Label* TextLabel() const { return textLabel.Get(); }
    void SetTextLabel(Label* label);
    Label* Placeholder() const { return placeholder.Get(); }
    void SetPlaceholder(Label* label);

    const std::string& Text() const { return text; }
    // Replaces the text (cut to the limit) and raises OnValueChanged when it changed.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    // 0: no limit.
    int CharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int value);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);

    bool IsEditing() const { return editing; }
    // Takes the focus and starts editing (the caret goes to the end).
    void Activate();
    // Ends editing (raising OnEndEdit) and gives up the focus.
    void Deactivate();

    size_t CaretIndex() const { return caret; }
    void SetCaretIndex(size_t index);
    // Editing at the caret.
    void Insert(std::string_view utf8);
    void Backspace();
    void DeleteForward();
    void MoveCaret(int characters);
    void MoveCaretToStart() { SetCaretIndex(0); }
    void MoveCaretToEnd();

    UiEvent<const std::string&>& OnValueChanged() { return onValueChanged; }
    UiEvent<const std::string&>& OnEndEdit() { return onEndEdit; }

    void OnSelect() override;
    void OnDeselect() override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnUpdate() override;
    // Frames while editing (typing, the blinking caret); none otherwise.
    void DemandFrames(FrameDemand& demand) const override;
    void OnDisable() override;

private:
    void Refresh();
    void EnsureCaret();
    void EndEdit();

    Handle<Label> textLabel;
    Handle<Label> placeholder;
    Handle<UiImage> caretImage;
    std::string text;
    size_t caret = 0; // in code points
    int characterLimit = 0;
    bool interactable = true;
    bool editing = false;
    double blinkStart = 0.0;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
};

} // namespace engine
