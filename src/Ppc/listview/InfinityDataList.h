#pragma once
#include <any>
#include <memory>
#include <vector>

// The data a recycling list shows: a count and an element by index. A kept list hands a row a
// pointer to its element (std::any of const T*), so it is never copied; a list read on demand
// hands the element itself (std::any of T).
class InfinityDataList {
public:
    virtual ~InfinityDataList() = default;
    virtual int Count() const = 0;
    virtual std::any At(int index) const = 0;
};

template <typename T>
class VectorDataList : public InfinityDataList {
public:
    explicit VectorDataList(std::vector<T> items) : items(std::move(items)) {}
    int Count() const override { return int(items.size()); }
    std::any At(int index) const override { return &items[size_t(index)]; }
    std::vector<T> items;
};

template <typename T>
std::shared_ptr<const InfinityDataList> MakeDataList(std::vector<T> items) {
    return std::make_shared<VectorDataList<T>>(std::move(items));
}
