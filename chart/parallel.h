// Spreads independent pieces of work over the processor's cores.
#ifndef DECLIMAP_CHART_PARALLEL_H
#define DECLIMAP_CHART_PARALLEL_H

#include <functional>

// How many workers parallelFor uses for a request of `threads` (0: one per core).
int workerCount(int threads);

// Calls work(worker, index) once for every index in [0, count), on workerCount(threads)
// threads, the calling thread among them; worker (0 .. workerCount - 1) names the thread, so
// that each may keep state of its own. Indexes are handed out in increasing order, one at a
// time, to whichever worker is free. Returns when every call has returned.
void parallelFor(int count, int threads, const std::function<void(int worker, int index)>& work);

#endif
