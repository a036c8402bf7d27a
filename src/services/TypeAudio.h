/*
 * Gives each named sound an explicit integer, from 0 to 17 without gaps or repeats, so the next
 * free value is 18.
 */
#pragma once

// The named sounds of the app.
enum class TypeAudio {
    SoundTrue = 0,
    SoundFalse = 1,
    SoundChoice = 2,
    SoundFind = 3,
    SoundRenew = 4,
    SoundClick = 5,
    SoundWin = 6,
    SoundLose = 7,
    SoundBG = 8,
    SoundStar = 9,
    SoundGolds = 10,
    SoundPpcs = 11,
    SoundBonusSpin = 12,
    pop2 = 13,
    pop4 = 14,
    pop5 = 15,
    pop6 = 16,
    pop8 = 17,
};
