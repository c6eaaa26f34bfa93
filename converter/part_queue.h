// A queue filled in parts by several producers at once and read in order:
// the consumer takes the items of the first part until it is closed, then
// those of the next. A producer waits while its own part is full; opening a
// part waits while `maxParts` parts are open or unread, which bounds what is
// made ahead of the consumer.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

namespace step2 {

template <typename T>
class PartQueue {
public:
    using Part = uint64_t;

    PartQueue(size_t partCapacity, size_t maxParts)
        : partCapacity_(partCapacity)
        , maxParts_(maxParts)
    {
    }

    // Opens the next part, in the consumer's order. False once cancelled.
    bool open(Part &part)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return parts_.size() < maxParts_ || cancelled_; });
        if (cancelled_)
            return false;
        part = first_ + parts_.size();
        parts_.emplace_back();
        changed_.notify_all();
        return true;
    }

    // Adds an item to an open part, waiting for room in it. False, the item
    // dropped, once cancelled.
    bool push(Part part, T item)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return cancelled_ || of(part).items.size() < partCapacity_; });
        if (cancelled_)
            return false;
        of(part).items.push_back(std::move(item));
        changed_.notify_all();
        return true;
    }

    // The part is complete.
    void close(Part part)
    {
        std::lock_guard lock(mutex_);
        if (cancelled_)
            return;
        of(part).closed = true;
        changed_.notify_all();
    }

    // No part is opened after those open now.
    void finish()
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
        changed_.notify_all();
    }

    // The next item in order, waiting for it. False when there will be none:
    // every part closed and read after finish(), or cancelled.
    bool pop(T &item)
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] {
                return cancelled_ || (parts_.empty() && finished_)
                    || (!parts_.empty() && (!parts_.front().items.empty() || parts_.front().closed));
            });
            if (cancelled_ || parts_.empty())
                return false;
            Entry &front = parts_.front();
            if (!front.items.empty()) {
                item = std::move(front.items.front());
                front.items.pop_front();
                changed_.notify_all();
                return true;
            }
            parts_.pop_front(); // closed and read
            ++first_;
            changed_.notify_all();
        }
    }

    // Every side stops at once; waiting items are dropped when the queue goes.
    void cancel()
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        changed_.notify_all();
    }

private:
    struct Entry {
        std::deque<T> items;
        bool closed = false;
    };
    Entry &of(Part part) { return parts_[part - first_]; }

    const size_t partCapacity_;
    const size_t maxParts_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Entry> parts_; // open or unread parts; the first is read now
    Part first_ = 0;          // the number of the first of parts_
    bool finished_ = false;
    bool cancelled_ = false;
};

} // namespace step2
