#include "contours/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace contours {

int workerCount(int threads) {
    if (threads > 0)
        return threads;
    return std::max(1, int(std::thread::hardware_concurrency()));
}

void parallelFor(int count, int threads, const std::function<void(int worker, int index)>& work) {
    if (count <= 0)
        return;
    // Shared with the helpers, which may outlive this call (they are detached): a late helper
    // only reads `next`, finds nothing left, and touches nothing else.
    struct Shared {
        std::atomic<int> next{0};
        std::atomic<int> done{0};
        int count = 0;
        const std::function<void(int, int)>* work = nullptr;
        std::mutex mutex;
        std::condition_variable finished;
        // The first exception of any worker (under mutex); once set, the indexes left are
        // counted done without their work.
        std::exception_ptr failure;
        std::atomic_bool failed{false};
    };
    const auto shared = std::make_shared<Shared>();
    shared->count = count;
    shared->work = &work;
    auto run = [](const std::shared_ptr<Shared>& s, int worker) {
        for (int index = s->next++; index < s->count; index = s->next++) {
            // An exception must not leave a thread (the process would end), nor leave this
            // call while helpers still use `work`: it is kept, and rethrown on the caller's
            // thread once every index is done.
            if (!s->failed) {
                try {
                    (*s->work)(worker, index);
                } catch (...) {
                    const std::lock_guard<std::mutex> lock(s->mutex);
                    if (!s->failure)
                        s->failure = std::current_exception();
                    s->failed = true;
                }
            }
            if (++s->done == s->count) {
                const std::lock_guard<std::mutex> lock(s->mutex);
                s->finished.notify_all();
            }
        }
    };
    const int workers = std::min(workerCount(threads), count);
    for (int worker = 1; worker < workers; ++worker) {
        try {
            std::thread([shared, worker, run] { run(shared, worker); }).detach();
        } catch (const std::system_error&) {
            break;  // no thread to be had now: the ones started, and this one, do the work
        }
    }
    run(shared, 0);
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->finished.wait(lock, [&] { return shared->done == shared->count; });
    if (shared->failure)
        std::rethrow_exception(shared->failure);
}

}  // namespace contours
