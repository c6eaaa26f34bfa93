// A bounded queue between two threads: the producer waits while it is full,
// the consumer while it is empty.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace step2 {

template <typename T>
class WorkQueue {
public:
    explicit WorkQueue(size_t capacity)
        : capacity_(capacity)
    {
    }

    // Adds an item, waiting for room. False, the item dropped, once cancelled.
    bool push(T item)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return items_.size() < capacity_ || cancelled_; });
        if (cancelled_)
            return false;
        items_.push_back(std::move(item));
        changed_.notify_all();
        return true;
    }

    // Takes the next item, waiting for one. False when there will be none:
    // closed and empty, or cancelled.
    bool pop(T &item)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !items_.empty() || closed_ || cancelled_; });
        if (cancelled_ || items_.empty())
            return false;
        item = std::move(items_.front());
        items_.pop_front();
        changed_.notify_all();
        return true;
    }

    // No more items come; the consumer still takes those that wait.
    void close() { set(closed_); }
    // Both sides stop at once; waiting items are dropped when the queue goes.
    void cancel() { set(cancelled_); }

private:
    void set(bool &flag)
    {
        std::lock_guard lock(mutex_);
        flag = true;
        changed_.notify_all();
    }

    const size_t capacity_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<T> items_;
    bool closed_ = false;
    bool cancelled_ = false;
};

} // namespace step2
