#pragma once
#include "Ppc/listview/BannaceDynamicInfinityListRenderer.h"
#include "Ppc/listview/LedgerLines.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <memory>

// The coin lines of the ledger in the balance list's renderer, read again each time its screen
// shows; while there is none, the empty line says what will be there.
class BannaceLoopList : public engine::Component {
public:
    engine::Ref<BannaceDynamicInfinityListRenderer> mDl;
    std::shared_ptr<const CoinLedgerLines> models;
    engine::Ref<engine::GameObject> emptyLine; // shown while the list is empty

    void OnEnable() override;
};
