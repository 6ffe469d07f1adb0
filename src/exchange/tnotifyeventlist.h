// Listener lists of the linkable values: event objects with an owner, notified in order.
#pragma once

#include <functional>
#include <memory>
#include <vector>

class TDDEObject;

// An entry that belongs to an owner. The owner is held weakly: it hands in any shared_ptr
// whose lifetime it controls (a token member), and the entry counts as owner-cleared once
// that pointer expires or ClearOwner() is called.
class TEventObject {
public:
    virtual ~TEventObject() = default;
    bool HasOwner() const { return m_hasOwner && !Owner.expired(); }
    void SetOwner(std::weak_ptr<const void> owner) {
        Owner = std::move(owner);
        m_hasOwner = true;
    }
    void ClearOwner() {
        Owner.reset();
        m_hasOwner = false;
    }

    std::weak_ptr<const void> Owner;

private:
    bool m_hasOwner = false;
};

// An event object carrying a method that takes the sender.
class TNotifyEventObject : public TEventObject {
public:
    TNotifyEventObject() = default;
    explicit TNotifyEventObject(std::function<void(TDDEObject* sender)> event)
        : Event(std::move(event)) {}
    std::function<void(TDDEObject* sender)> Event;
};

class TNotifyEventList {
public:
    TNotifyEventList() = default;
    TNotifyEventList(const TNotifyEventList&) = delete;
    TNotifyEventList& operator=(const TNotifyEventList&) = delete;
    ~TNotifyEventList();

    // Sets the entry's owner and appends it; returns the entry (owned by the list).
    TNotifyEventObject* Add(std::weak_ptr<const void> owner,
                            std::unique_ptr<TNotifyEventObject> event);
    TNotifyEventObject* Add(std::weak_ptr<const void> owner,
                            std::function<void(TDDEObject* sender)> event);

    // Calls, in order, the event of every entry whose owner is set; every entry whose owner
    // has been cleared is removed and freed instead. Entries added by a running event are
    // called in the same pass; the list may be destroyed by an event (the pass then stops).
    void Notify(TDDEObject* sender);

    int Count() const { return static_cast<int>(m_items.size()); }

private:
    std::vector<std::unique_ptr<TNotifyEventObject>> m_items;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
