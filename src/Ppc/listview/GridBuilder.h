#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/ScrollRect.h"

#include <vector>

// Builds a catalogue's grid of `row` x `col` item copies under its own object, numbered 1.. in
// creation order, left to right and top to bottom.
template <typename Item>
class GridBuilder : public engine::Component {
public:
    engine::Prefab item;
    int row = 1, col = 1;
    engine::Vec2 cellSize{600, 200};
    engine::Vec2 spacing{0, 20};
    engine::Ref<engine::RectTransform> rec; // the scrolling content
    std::vector<engine::Ref<Item>> listUnit;
    int count = 0;

    void CreateTable() {
        for (int r = 0; r < row; ++r)
            for (int c = 0; c < col; ++c) {
                engine::GameObject* copy = item.Instantiate(gameObject());
                copy->transform.localScale = {1, 1, 1};
                engine::RectTransform::Place(copy, (cellSize.x + spacing.x) * float(c) + cellSize.x / 2,
                                             (cellSize.y + spacing.y) * float(r) + cellSize.y / 2, cellSize.x, cellSize.y);
                Item* unit = copy->GetComponent<Item>();
                if (!unit) continue;
                unit->index = ++count;
                listUnit.emplace_back(unit);
            }
        // The content is as tall as the grid, so the scroll view reaches the last line.
        if (rec) rec->sizeDelta.y = (cellSize.y + spacing.y) * float(row);
    }

    void destroyAll() {
        for (size_t i = 0; i < gameObject()->children().size(); ++i)
            engine::GameObject::Destroy(gameObject()->children()[i].get());
        listUnit.clear();
        count = 0;
    }
};

// What a catalogue's list does when shown or hidden: hidden, its grid goes; shown, the grid is
// built afresh, each of its first `count` items rendered by `render(item, i)`, and the list opens
// at its top.
template <typename Item, typename Render>
void ShowGrid(engine::Component& list, GridBuilder<Item>* grid, std::vector<engine::Ref<Item>>& units,
              engine::RectTransform* content, bool show, size_t count, Render render) {
    if (!show) {
        if (grid) grid->destroyAll();
        units.clear();
        list.gameObject()->SetActive(false);
        return;
    }
    if (!grid) return;
    grid->destroyAll();
    grid->CreateTable();
    units = grid->listUnit;
    for (size_t i = 0; i < count && i < units.size(); ++i)
        if (units[i]) render(*units[i], i);
    if (auto* scroll = list.gameObject()->GetComponent<engine::ScrollRect>()) scroll->SetContentPosition({0, 0});
    else if (content) content->anchoredPosition = {0, 0};
    list.gameObject()->SetActive(true);
}
