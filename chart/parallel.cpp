/*
 * Runs a loop body over an index range on the calling thread and on helpers borrowed from Qt's
 * global thread pool. An atomic counter in a shared block hands out indexes, and a second counter
 * with a condition variable lets the caller sleep until every call has returned. A helper that
 * cannot be started leaves its share to the workers that did start.
 */
#include "chart/parallel.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace chart {

int workerCount(int threads) {
    if (threads > 0)
        return threads;
    // hardware_concurrency may report 0 when unknown, so at least one worker is returned.
    return std::max(1, int(std::thread::hardware_concurrency()));
}

void parallelFor(int count, int threads, const std::function<void(int worker, int index)>& work) {
    if (count <= 0)
        return;
    // Shared with the helpers, which may outlive this call: a late helper only reads `next`,
    // finds nothing left, and touches nothing else.
    struct Shared {
        std::atomic<int> next{0};
        std::atomic<int> done{0};
        int count = 0;
        const std::function<void(int, int)>* work = nullptr;
        std::mutex mutex;
        std::condition_variable finished;
    };
    const auto shared = std::make_shared<Shared>();
    shared->count = count;
    shared->work = &work;
    auto run = [](const std::shared_ptr<Shared>& s, int worker) {
        // next++ is an atomic fetch-and-add, so each index goes to exactly one worker; a worker
        // leaves at the first index at or past count.
        for (int index = s->next++; index < s->count; index = s->next++) {
            (*s->work)(worker, index);
            if (++s->done == s->count) {
                // Notifying under the mutex means the caller cannot miss the wakeup between
                // testing done and going to sleep.
                const std::lock_guard<std::mutex> lock(s->mutex);
                s->finished.notify_all();
            }
        }
    };
    // No more workers than indexes: with count 3 and threads 8, three workers, so two helpers.
    const int workers = std::min(workerCount(threads), count);
    for (int worker = 1; worker < workers; ++worker) {
        // tryStart fails when the pool has no free thread; the indexes are then shared among the
        // helpers already started and the caller.
        if (!QThreadPool::globalInstance()->tryStart([shared, worker, run] { run(shared, worker); }))
            break;
    }
    // The caller is worker 0 and takes indexes too, so the loop finishes even if no helper starts.
    run(shared, 0);
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->finished.wait(lock, [&] { return shared->done == shared->count; });
}

}  // namespace chart
