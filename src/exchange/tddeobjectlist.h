// A row of linkable values: owns its objects, has a name, re-reads itself from the model.
#pragma once

#include "exchange/tddeobject.h"

#include <memory>
#include <string>
#include <vector>

class TDDEObjectList {
public:
    TDDEObjectList() = default;
    explicit TDDEObjectList(std::string name) : Name(std::move(name)) {}
    virtual ~TDDEObjectList() = default;
    TDDEObjectList(const TDDEObjectList&) = delete;
    TDDEObjectList& operator=(const TDDEObjectList&) = delete;

    // Appends an object (the row owns it) and returns it.
    template <class T> T* Add(std::unique_ptr<T> object) {
        T* raw = object.get();
        Items.push_back(std::move(object));
        return raw;
    }
    int Count() const { return static_cast<int>(Items.size()); }
    // Item i of the row, 0-based in row order (the copy/link grid's column); null outside.
    TDDEObject* Item(int i) const {
        return i >= 0 && i < Count() ? Items[static_cast<std::size_t>(i)].get() : nullptr;
    }

    // Re-reads the row's values from the model; rows without a model source do nothing.
    virtual void Refresh() {}

    std::string Name; // at most 255 characters; how a row is found for removal and refresh
    std::vector<std::unique_ptr<TDDEObject>> Items;
};
