// How long a dialog test waits for an event it needs (a window exposed or active, a chart
// drawn off the GUI thread, the thread pool done) before it fails. Qt Test's own default,
// 5 s, is within reach of a loaded machine; this leaves room for one ten times slower than
// that, so only a fault reaches it. The tests' CTest timeouts are longer.
#ifndef DECLIMAP_TESTS_UI_EVENTBOUND_H
#define DECLIMAP_TESTS_UI_EVENTBOUND_H

constexpr int kEventBound_ms = 240 * 1000;

#endif
