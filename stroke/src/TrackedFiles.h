#pragma once
// The temporary files an interruption removes, in storage that a signal
// handler (POSIX) or a console control handler (Windows) may read: each
// slot's path is written before the slot is armed, and read only while it is
// armed. Char is the platform's path character.

#include <atomic>
#include <cstddef>
#include <string>

namespace stroke::platform {

template <typename Char>
class TrackedFiles {
public:
    static constexpr int kSlots = 16;
    static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the slots' states");

    // The slot now holding name, or -1 when every slot is taken or the name
    // is empty or too long.
    int Track(const std::basic_string<Char>& name) {
        if (name.empty() || name.size() >= kPathLength) return -1;
        for (int i = 0; i < kSlots; ++i) {
            int expected = kFree;
            if (!slots_[i].state.compare_exchange_strong(expected, kFilling, std::memory_order_acq_rel)) continue;
            name.copy(slots_[i].path, name.size());
            slots_[i].path[name.size()] = Char{};
            slots_[i].state.store(kArmed, std::memory_order_release);
            return i;
        }
        return -1;
    }

    void Untrack(int slot) {
        if (slot >= 0 && slot < kSlots) slots_[slot].state.store(kFree, std::memory_order_release);
    }

    // Calls remove with the path of every armed slot; safe in the handler as
    // long as remove is.
    template <typename Remove>
    void ForEachArmed(Remove remove) {
        for (Slot& slot : slots_) {
            if (slot.state.load(std::memory_order_acquire) == kArmed) remove(slot.path);
        }
    }

private:
    static constexpr std::size_t kPathLength = 4096;
    enum : int { kFree, kFilling, kArmed };
    struct Slot {
        std::atomic<int> state{kFree};
        Char path[kPathLength] = {};
    };
    Slot slots_[kSlots];
};

}  // namespace stroke::platform
