#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

// The country picker: a list that drops down under the chosen country's flag and name.
class DropDownList : public engine::Component {
public:
    engine::Ref<engine::GameObject> Candidate; // the list, the child "DownList"
    engine::Ref<engine::GameObject> topObj;    // the chosen country, the child "top_icon"

    void Start() override;
    // Takes the picked row's name and flag into the top and folds the list away.
    void Candidate_OnClick(engine::GameObject* item);
    void Default_OnClick() {}
};
