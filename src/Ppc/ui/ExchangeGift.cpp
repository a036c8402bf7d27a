#include "Ppc/ui/ExchangeGift.h"

#include "Ppc/PpcManager.h"
#include "Ppc/RequestOutbox.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"

#include <functional>

namespace {
engine::GameObject* findNamed(engine::GameObject* under, const std::string& name) {
    for (auto& child : under->children()) {
        if (child->name == name) return child.get();
        if (auto* found = findNamed(child.get(), name)) return found;
    }
    return nullptr;
}

void setText(engine::GameObject* row, const std::string& name, const std::string& text) {
    if (engine::GameObject* o = findNamed(row, name))
        if (auto* t = o->GetComponent<engine::Text>()) t->text = text;
}
} // namespace

void ExchangeGift::OnEnable() {
    models = PpcManager::Instance().getExchangeRecordModels();
    if (models.empty()) return;
    if (!parent) parent = findNamed(gameObject(), "Content");
    if (!parent) return;
    auto* content = engine::RectTransform::Of(parent.get());
    contentSize = content->sizeDelta;
    int count = int(models.size());
    const auto outbox = RequestOutbox::Stored(); // requests the service has not taken yet
    for (int i = 0; i < count; ++i) {
        engine::GameObject* row = item.Instantiate(parent.get());
        auto* rt = engine::RectTransform::Of(row);
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {float(startPosX), float(startPosY) + itemHeight * float(i)};
        itemLocalPos = {rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
        const int record = count - 1 - i;
        const auto& model = models[size_t(record)];
        setText(row, "Text_time", model.time);
        setText(row, "Text_bonus", model.ppc);
        setText(row, "Text_status", model.status);
        std::string delivery = RequestOutbox::DeliveryOf(outbox, record);
        setText(row, "Text_delivery", delivery);
        if (engine::GameObject* mark = findNamed(row, "Text_delivery")) mark->SetActive(!delivery.empty());
        messages.emplace_back(row);
        // The content grows with the rows once they fill it, so the last one can be scrolled to.
        float rows = itemHeight * float(i + 1);
        if (rows >= contentSize.y) content->sizeDelta = {content->sizeDelta.x, float(startPosY) + rows};
    }
}

void ExchangeGift::OnDisable() {
    for (auto& row : messages)
        if (row) engine::GameObject::Destroy(row.get());
    messages.clear();
}
