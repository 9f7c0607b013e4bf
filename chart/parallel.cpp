#include "parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

int workerCount(int threads) {
    if (threads > 0)
        return threads;
    return std::max(1, int(std::thread::hardware_concurrency()));
}

void parallelFor(int count, int threads, const std::function<void(int worker, int index)>& work) {
    const int workers = std::min(workerCount(threads), std::max(count, 1));
    std::atomic<int> next{0};
    auto run = [&](int worker) {
        for (int index = next++; index < count; index = next++)
            work(worker, index);
    };
    std::vector<std::thread> helpers;
    helpers.reserve(size_t(workers - 1));
    for (int worker = 1; worker < workers; ++worker)
        helpers.emplace_back(run, worker);
    run(0);
    for (std::thread& helper : helpers)
        helper.join();
}
