/*
 * Edits one line of UTF-8 text and shows its caret. At most one field, gFocused, has the keyboard;
 * its Update replays the frame's text events on text_ and caret_, so Input::Update has to run
 * earlier in the frame. Edits end in refresh(), which carries the state over to the text,
 * placeholder and caret objects, and listeners hear of a change after that. caret_ counts bytes
 * but must stay on a character boundary, so moves and erasures step over whole characters.
 */
#include "engine/InputField.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ProcessReset.h"
#include "engine/RectTransform.h"
#include "engine/TextLayout.h"
#include "engine/Time.h"
#include "engine/UITree.h"

#include <cmath>

namespace engine {
namespace {
Ref<InputField> gFocused;

// UTF-8 continuation bytes have the form 10xxxxxx.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The valid UTF-8 of `typed` without control characters: a one-line field takes neither line
// breaks nor bytes that are not text.
std::string printable(const std::string& typed) {
    std::string out;
    for (size_t i = 0; i < typed.size();) {
        auto c = static_cast<unsigned char>(typed[i]);
        // The lead byte gives the length: 0xC3 >> 5 is 6, so é (C3 A9) takes 2 bytes. A stray
        // continuation byte gives 0 and is dropped.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool ok = n > 0 && i + n <= typed.size();
        for (size_t k = 1; ok && k < n; ++k) ok = continuation(static_cast<unsigned char>(typed[i + k]));
        if (ok && n == 2 && c < 0xC2) ok = false; // overlong
        if (!ok) {
            // Only one byte is skipped, so text after a broken sequence survives: the bytes E2 41
            // still yield "A".
            ++i;
            continue;
        }
        if (!(n == 1 && (c < 0x20 || c == 0x7F))) out.append(typed, i, n);
        i += n;
    }
    return out;
}

// Counts the bytes that start a character: é adds 1, not 2.
int characters(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += !continuation(c);
    return n;
}

float widthOf(const std::string& s, const Text& style) {
    if (s.empty()) return 0;
    TextStyle t;
    t.size = style.fontSize;
    t.bold = style.bold;
    t.richText = false;
    t.maxWidth = 0;
    return float(TextLayout::Render(s, t).width);
}

// Seconds the caret is shown and then hidden, so a full blink takes 1 second.
constexpr float kBlink = 0.5f;
constexpr float kPadding = 4;
} // namespace

InputField* InputField::Focused() { return gFocused.get(); }

InputField* InputField::Named(const std::string& name) {
    InputField* found = nullptr;
    UITree::Walk([&](const UIVisit& v) {
        GameObject* o = v.graphic->gameObject();
        if (o->name != name) return;
        // The walk goes on after a match and a later one replaces it, so the last field visited
        // wins.
        if (auto* f = o->GetComponent<InputField>(); f && f->isActiveAndEnabled()) found = f;
    });
    return found;
}

void InputField::Reset() { gFocused.reset(); }

bool InputField::isFocused() const { return gFocused.get() == this; }

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled()) return;
    gFocused = Ref<InputField>(this);
    caret_ = int(text_.size());
    focusedAt_ = Time::realtimeSinceStartup;
    refresh();
}

void InputField::DeactivateInputField() {
    if (isFocused()) gFocused.reset();
    refresh();
}

void InputField::SetText(const std::string& text) {
    text_ = text;
    caret_ = int(text_.size());
    refresh();
    onValueChanged.Invoke();
}

void InputField::Awake() {
    if (textComponent) {
        textComponent->richText = false;
        textComponent->wrap = false;
        textComponent->alignment = TextAnchor::MiddleLeft;
    }
    refresh();
}

void InputField::OnDisable() {
    if (isFocused()) gFocused.reset();
    refresh();
}

// Puts the printable part of `typed` in at the caret, cut to the limit; false when nothing was
// left to add.
bool InputField::insert(const std::string& typed) {
    std::string add = printable(typed);
    if (characterLimit > 0) {
        int room = characterLimit - characters(text_);
        size_t cut = 0;
        // With a limit of 5 and "abc" in the field, room is 2: for "xéz" the loop stops at z with
        // cut 3, which keeps "xé" whole.
        for (int n = 0; cut < add.size(); ++cut) {
            if (!continuation(static_cast<unsigned char>(add[cut])) && n++ == room) break;
        }
        // SetText may have gone past the limit, which makes room negative; then nothing is added.
        add.resize(room <= 0 ? 0 : cut);
    }
    if (add.empty()) return false;
    text_.insert(size_t(caret_), add);
    caret_ += int(add.size());
    return true;
}

void InputField::Update() {
    if (!isFocused()) return;
    // A press anywhere but on the field takes the keyboard away from it.
    if (Input::GetMouseButtonDown(0) && EventSystem::HandlerFor(EventSystem::RaycastUI(Input::mousePosition())) != this) {
        DeactivateInputField();
        return;
    }
    bool changed = false, moved = false;
    for (const Input::TextEvent& e : Input::textEvents()) {
        // The offset of the character before the caret: steps back over continuation bytes to the
        // lead byte, and stays 0 at the start.
        auto prev = [&] {
            int i = caret_;
            while (i > 0 && continuation(static_cast<unsigned char>(text_[size_t(--i)]))) {}
            return i;
        };
        auto next = [&] {
            int i = caret_;
            if (i < int(text_.size())) ++i;
            while (i < int(text_.size()) && continuation(static_cast<unsigned char>(text_[size_t(i)]))) ++i;
            return i;
        };
        switch (e.key) {
        case Input::EditKey::Text: changed |= insert(e.text); break;
        case Input::EditKey::Paste: changed |= insert(Application::GetClipboard()); break;
        case Input::EditKey::Backspace:
            if (caret_ > 0) {
                int from = prev();
                text_.erase(size_t(from), size_t(caret_ - from));
                caret_ = from;
                changed = true;
            }
            break;
        case Input::EditKey::Delete:
            if (caret_ < int(text_.size())) {
                text_.erase(size_t(caret_), size_t(next() - caret_));
                changed = true;
            }
            break;
        case Input::EditKey::Left: caret_ = prev(); break;
        case Input::EditKey::Right: caret_ = next(); break;
        case Input::EditKey::Home: caret_ = 0; break;
        case Input::EditKey::End: caret_ = int(text_.size()); break;
        }
        moved = true;
    }
    if (moved) focusedAt_ = Time::realtimeSinceStartup; // the caret shows steadily while typing
    refresh();
    // One call covers all the frame's edits; moving the caret alone does not count as a change.
    if (changed) onValueChanged.Invoke();
}

void InputField::refresh() {
    if (textComponent) textComponent->text = text_;
    if (placeholder) placeholder->gameObject()->SetActive(text_.empty() && !isFocused());
    if (caret) caret->gameObject()->SetActive(isFocused() && std::fmod(Time::realtimeSinceStartup - focusedAt_, 2.0 * kBlink) < kBlink);
    if (!textComponent) return;
    float caretX = 0;
    if (isFocused()) {
        std::string prefix = text_.substr(0, size_t(caret_));
        // refresh() runs every frame while focused, so the text is laid out for measuring only
        // when the part before the caret differs.
        if (prefix != measured_) {
            measured_ = prefix;
            measuredWidth_ = widthOf(prefix, *textComponent);
        }
        caretX = measuredWidth_;
    }
    // A caret past the field's right edge scrolls the text left under the field's mask.
    RectTransform* own = RectTransform::Of(gameObject());
    Vec2 size = own->size();
    float room = size.x - 2 * kPadding;
    // With a width of 200, room is 192; a caret at 250 gives a shift of 58, so the text starts at
    // 4 - 58 = -54 and the caret stands at 196, just inside the right padding.
    float shift = std::max(0.f, caretX - room);
    RectTransform* textRect = RectTransform::Of(textComponent->gameObject());
    textRect->anchorMin = textRect->anchorMax = {0, 0.5f};
    textRect->pivot = {0, 0.5f};
    textRect->anchoredPosition = {kPadding - shift, 0};
    // The pivot is at the left edge, so the extra width reaches only to the right and does not
    // move the text's start.
    textRect->sizeDelta = {room + shift + 4096, size.y};
    if (!caret) return;
    RectTransform* caretRect = RectTransform::Of(caret->gameObject());
    caretRect->anchorMin = caretRect->anchorMax = {0, 0.5f};
    caretRect->pivot = {0, 0.5f};
    caretRect->anchoredPosition = {kPadding - shift + caretX, 0};
}

} // namespace engine

namespace {
const engine::ProcessReset resetAtStart(engine::ProcessReset::kEngine + 2, [] {
    engine::InputField::Reset();
});
} // namespace
