/*
 * Synthesises the game's sounds from note frequencies, a length and a gain, with no audio files
 * involved. Two of the lists pair each clip with a type or an event, while the chain and merge
 * lists are plain sequences in which the position carries the meaning. Nothing is kept here
 * between calls, so a caller should hold on to the list it gets.
 */
#include "content/Sounds.h"

#include <algorithm>
#include <string>

using engine::AudioClip;

namespace content {

std::vector<InputAudio> NamedSounds() {
    struct Def {
        TypeAudio type;
        std::vector<float> notes;
        float seconds;
        bool square;
    };
    const Def defs[] = {
        {TypeAudio::SoundTrue, {660, 880}, 0.08f, false},
        {TypeAudio::SoundFalse, {330, 220}, 0.12f, true},
        {TypeAudio::SoundChoice, {740}, 0.06f, false},
        {TypeAudio::SoundFind, {523, 659, 784}, 0.07f, false},
        {TypeAudio::SoundRenew, {392, 523}, 0.08f, false},
        {TypeAudio::SoundClick, {1200}, 0.03f, true},
        {TypeAudio::SoundWin, {523, 659, 784, 1046}, 0.12f, false},
        {TypeAudio::SoundLose, {392, 330, 262}, 0.15f, false},
        {TypeAudio::SoundBG, {262, 330, 392, 330, 294, 349, 440, 349, 262, 330, 392, 523, 392, 330, 294, 0}, 0.5f, false},
        {TypeAudio::SoundStar, {1046, 1318}, 0.06f, false},
        {TypeAudio::SoundGolds, {988, 1318, 988, 1318}, 0.05f, false},
        {TypeAudio::SoundPpcs, {784, 1046, 1318, 1568}, 0.06f, false},
        {TypeAudio::SoundBonusSpin, {440, 494, 523, 587, 659, 698, 784, 880}, 0.09f, true},
        {TypeAudio::pop2, {440}, 0.08f, false},
        {TypeAudio::pop4, {523}, 0.09f, false},
        {TypeAudio::pop5, {587}, 0.1f, false},
        {TypeAudio::pop6, {659, 784}, 0.08f, false},
        {TypeAudio::pop8, {784, 988, 1175}, 0.08f, false},
    };
    std::vector<InputAudio> out;
    for (auto& d : defs) {
        // The background track gets about half the gain of the other sounds, 0.18 against 0.35.
        float gain = d.type == TypeAudio::SoundBG ? 0.18f : 0.35f;
        // The clip's name comes from the enum's number, so it is unique per type but changes if
        // the enum is reordered.
        out.push_back({d.type, AudioClip::Tones("TypeAudio" + std::to_string(int(d.type)), d.notes, d.seconds, gain, d.square)});
    }
    return out;
}

std::vector<Tessaro::Hex::Events::SFXDefinition> EffectSounds() {
    using Tessaro::Hex::Events::SFXEventType;
    return {
        {SFXEventType::Select, AudioClip::Tones("select", {880}, 0.04f, 0.25f)},
        {SFXEventType::Pop, AudioClip::Tones("pop", {300, 600}, 0.05f, 0.3f)},
        {SFXEventType::Merge, AudioClip::Tones("merge", {520, 390}, 0.06f, 0.3f)},
    };
}

std::vector<engine::AudioClipPtr> ChainNotes() {
    std::vector<engine::AudioClipPtr> out;
    // Lowest first, since the index is the step in the chain: 0 gives 523 and 10, the last, gives
    // 2093. The whole part of the frequency names the clip, so 523 becomes "chain523".
    const float notes[] = {523, 587, 659, 784, 880, 1047, 1175, 1319, 1568, 1760, 2093};
    for (float f : notes) out.push_back(AudioClip::Tones("chain" + std::to_string(int(f)), {f}, 0.05f, 0.25f));
    return out;
}

std::vector<engine::AudioClipPtr> MergeMadeSounds() {
    std::vector<engine::AudioClipPtr> out;
    const std::vector<float> chord = {392, 523, 659, 784, 1047};
    // One clip is pushed per level, so the index in the result equals the level, 0 to 10.
    for (int level = 0; level <= 10; ++level) {
        // Two notes for the lowest levels, all five for the top tile, each a little louder.
        const size_t count = std::min(chord.size(), size_t(2 + level / 3));
        // The whole-number division adds a note every three levels: 0 to 2 play two, 3 to 5 three,
        // 6 to 8 four, 9 and 10 five. The cap at the chord's size keeps this slice inside the
        // chord if more levels are added.
        std::vector<float> notes(chord.begin(), chord.begin() + long(count));
        // The gain climbs from 0.22 at level 0 to 0.37 at level 10.
        out.push_back(AudioClip::Tones("made" + std::to_string(level), notes, 0.05f, 0.22f + 0.015f * float(level)));
    }
    return out;
}

} // namespace content
