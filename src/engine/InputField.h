#pragma once
#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

#include <string>

namespace engine {

// A one-line text field. A tap focuses it and a press anywhere else lets it go; while focused it
// takes what the keyboard types (the frame's Input::textEvents: UTF-8 text, Backspace, Delete,
// the cursor keys, paste from the clipboard) at its caret. Sits on an object whose graphic takes
// the pointer; draws its text through `textComponent` (left-aligned, plain) and its caret.
class InputField : public PointerClickHandler {
public:
    Ref<Text> textComponent;
    Ref<Text> placeholder; // shown while the field is empty
    Ref<Image> caret;      // a thin image, moved to the caret and blinking while focused
    int characterLimit = 0; // characters, not bytes; 0: no limit
    Event<> onValueChanged;

    const std::string& text() const { return text_; }
    // Replaces the text as code does (no limit applied); the caret goes to its end.
    void SetText(const std::string& text);
    int caretPosition() const { return caret_; } // a byte offset on a character boundary

    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();

    // The focused field, if any.
    static InputField* Focused();
    // The front-most active field on an object of that name, if any.
    static InputField* Named(const std::string& name);
    static void Reset();

    void OnPointerClick() override { ActivateInputField(); }
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    bool insert(const std::string& typed);
    void refresh();
    std::string text_;
    int caret_ = 0;
    double focusedAt_ = 0;
    std::string measured_; // the prefix whose width is `measuredWidth_`
    float measuredWidth_ = 0;
};

} // namespace engine
