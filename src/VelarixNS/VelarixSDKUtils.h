#pragma once

namespace VelarixNS {

// The analytics events of the cash pages.
class VelarixSDKUtils {
public:
    static VelarixSDKUtils INSTANCE;
    static VelarixSDKUtils& GetInstance() { return INSTANCE; }

    void PpHomePageImpression();
    void PpRewardPageImpression();
    void PpRewardPageRewardBtnClick();
    void PpRewardPageRewardSuccess();
};

} // namespace VelarixNS
