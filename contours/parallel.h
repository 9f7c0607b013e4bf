// Spreads independent pieces of work over the processor's cores (standard threads only).
#ifndef DECLIMAP_CONTOURS_PARALLEL_H
#define DECLIMAP_CONTOURS_PARALLEL_H

#include <functional>

namespace contours {

// How many workers parallelFor uses at most for a request of `threads` (0: one per core).
int workerCount(int threads);

// Calls work(worker, index) once for every index in [0, count), on the calling thread and on
// up to workerCount(threads) - 1 helper threads; worker (0 .. workerCount - 1) names the
// thread, so that each may keep state of its own. Indexes are handed out in increasing order,
// one at a time, to whichever worker is free. Returns when every call has returned. When a
// call throws, the indexes not yet begun are skipped, and the first exception is rethrown
// here, on the calling thread, once the calls under way are done.
//
// Every helper is owned and joined before the call returns (a thread the system cannot start
// leaves its share to the others); a helper scheduled late finds the work done and ends.
void parallelFor(int count, int threads, const std::function<void(int worker, int index)>& work);

}  // namespace contours

#endif
