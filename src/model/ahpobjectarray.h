#pragma once
// A fixed-capacity, ordered list of references to model objects (positions 1..MaxItems).

#include <array>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/tweightpolytope.h"

// Entries 1..Count() are in use and never empty; places Count()+1..MaxItems are empty.
// The array does not own its entries. T is AhpObject or a class derived from it (anything
// with a std::string Name).
template <class T> class AhpObjectArray {
public:
    AhpObjectArray() = default;
    // A read-only view of an array of a derived type as an array of its base (GetChildren).
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
        AhpObjectArray(const AhpObjectArray<U>& other)
        : m_Count(other.Count()) {
        for (int k = 1; k <= MaxItems; ++k)
            m_Items[k] = other.Item(k);
    }

    int Count() const { return m_Count; }
    bool Empty() const { return m_Count == 0; }
    // Entry k (1-based), or nullptr outside 1..Count().
    T* Item(int k) const { return k >= 1 && k <= m_Count ? m_Items[k] : nullptr; }
    T* operator[](int k) const { return Item(k); }

    // Appends and returns the new position, or 0 (nothing changes) when the array is full or
    // item is null.
    int Add(T* item) {
        if (item == nullptr || m_Count >= MaxItems)
            return 0;
        m_Items[++m_Count] = item;
        return m_Count;
    }
    // Position 1..Count() of the first entry equal to item, or 0.
    int IndexOf(const T* item) const {
        for (int k = 1; k <= m_Count; ++k)
            if (m_Items[k] == item)
                return k;
        return 0;
    }
    int AddUnique(T* item) {
        const int k = IndexOf(item);
        return k != 0 ? k : Add(item);
    }
    // Removes the first entry equal to item and closes the gap; returns the position it had,
    // or 0 when item was not present.
    int Remove(const T* item) {
        const int k = IndexOf(item);
        if (k == 0)
            return 0;
        for (int i = k; i < m_Count; ++i)
            m_Items[i] = m_Items[i + 1];
        m_Items[m_Count] = nullptr;
        --m_Count;
        return k;
    }
    // First entry (by position) whose Name equals name exactly, or nullptr.
    T* FindByName(std::string_view name) const {
        for (int k = 1; k <= m_Count; ++k)
            if (m_Items[k]->Name == name)
                return m_Items[k];
        return nullptr;
    }
    void Clear() {
        m_Items.fill(nullptr);
        m_Count = 0;
    }

    // Iterates entries 1..Count() in position order.
    T* const* begin() const { return m_Items.data() + 1; }
    T* const* end() const { return m_Items.data() + 1 + m_Count; }

private:
    int m_Count = 0;
    std::array<T*, MaxItems + 1> m_Items{}; // place 0 unused
};
