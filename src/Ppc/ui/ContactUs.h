#pragma once
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

// The contact screen: the support address, and a button that copies it.
class ContactUs : public engine::Component {
public:
    engine::Ref<engine::Text> TextEmail;

    void OnCopy();
};
