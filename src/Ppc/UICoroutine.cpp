/*
 * Creates the host on first request and hands out the same component afterwards. Awake fills
 * mInstance, so AddComponent has to run it before the getter returns; OnDestroy empties it, and
 * the next request builds a new host.
 */
#include "Ppc/UICoroutine.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

UICoroutine* UICoroutine::uiCoroutine() {
    if (!mInstance) {
        engine::GameObject* root = engine::GameObject::Create("_UICoroutine");
        if (!root) {
            engine::Log::Error("Init UICoroutine faild. GameObjet can not be null.");
            return nullptr;
        }
        root->AddComponent<UICoroutine>();
    }
    return mInstance;
}

void UICoroutine::Awake() {
    mInstance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void UICoroutine::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
}
