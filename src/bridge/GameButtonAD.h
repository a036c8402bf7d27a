#pragma once
#include "Ppc/Listeners.h"
#include "Tessaro/Hex/SceneManagement/SceneLoader.h"
#include "engine/Ref.h"

// The skip-stage button: a rewarded video skips the stage (stage 4 skips for free).
class GameButtonAD : public engine::Component {
public:
    // Hears the skip's video: the stage is skipped only for a video the network rewarded.
    class ShowVideoListener : public engine::Object, public IShowVideoListener {
    public:
        engine::Ref<GameButtonAD> mInstance;
        void onRewardedVideoAdPlayStart(const std::string&) override {}
        void onRewardedVideoAdClosed(const std::string& gameEntry) override;
        void onRewardedVideoAdNotRewarded(const std::string& gameEntry) override;
    };

    engine::Ref<Tessaro::Hex::SceneManagement::SceneLoader> seneLoader;
    void GameEnd();

private:
    void skip();
    ShowVideoListener showVideoListener_;
    bool waitingVideo_ = false; // the skip's video plays
};
