#pragma once
#include "Ppc/listview/ExchangeItemView.h"
#include "Ppc/listview/ExchangeToast.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

// A gift card chosen on any of the gift-card screens: below its price the toast says so;
// otherwise the card goes to the request popup, which opens. True when it was handed over, and
// the screen then closes itself.
bool RequestGiftCard(engine::Component* owner, ExchangeToast& toast, const engine::Ref<engine::Text>& txtToast,
                     const engine::Ref<engine::GameObject>& exchangePop, const ExchangeItemView& item);
