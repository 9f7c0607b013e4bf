#include "contours/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace contours {

int workerCount(int threads) {
    if (threads > 0)
        return threads;
    return std::max(1, int(std::thread::hardware_concurrency()));
}

void parallelFor(int count, int threads, const std::function<void(int worker, int index)>& work) {
    if (count <= 0)
        return;
    std::atomic<int> next{0};
    std::mutex mutex;
    // The first exception of any worker (under mutex); once set, the indexes left are skipped.
    std::exception_ptr failure;
    std::atomic_bool failed{false};
    auto run = [&](int worker) {
        for (int index = next++; index < count; index = next++) {
            // An exception must not leave a thread (the process would end): it is kept, and
            // rethrown on the caller's thread once every helper has been joined.
            if (failed)
                continue;
            try {
                work(worker, index);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(mutex);
                if (!failure)
                    failure = std::current_exception();
                failed = true;
            }
        }
    };
    const int workers = std::min(workerCount(threads), count);
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(workers > 0 ? workers - 1 : 0));
    for (int worker = 1; worker < workers; ++worker) {
        try {
            helpers.emplace_back(run, worker);
        } catch (const std::system_error&) {
            break;  // no thread to be had now: the ones started, and this one, do the work
        }
    }
    run(0);
    // Every helper is joined before the work and this frame's state go: no thread outlives
    // the call.
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace contours
