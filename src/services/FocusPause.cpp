/*
 * Stops game time and this object's sounds on pause and puts both back on resume, carrying the old
 * time scale and the paused sources between the two calls.
 */
#include "services/FocusPause.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"

void FocusPause::OnApplicationPause(bool paused) {
    // A repeated pause would store the 0 set below as timeScale_, and time would stay stopped
    // after the resume.
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        // The app may be killed in the background, with a turn's saves still waiting.
        engine::PlayerPrefs::SaveNow();
        timeScale_ = engine::Time::timeScale;
        engine::Time::timeScale = 0;
        for (engine::AudioSource* s : gameObject()->GetComponentsInChildren<engine::AudioSource>(true))
            if (s->isPlaying()) {
                // Only sources playing now are held, so the resume leaves the others as they were.
                s->Pause();
                held_.emplace_back(s);
            }
        engine::Log::Debug("FocusPause paused, " + std::to_string(held_.size()) + " sounds held");
    } else {
        engine::Time::timeScale = timeScale_;
        for (auto& s : held_)
            if (s) s->UnPause();
        held_.clear();
        engine::Log::Debug("FocusPause resumed");
    }
}
