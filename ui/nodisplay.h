// Starting the window where there is no usable display (no X server or Wayland compositor
// reachable, no platform plugin that loads): the toolkit ends the process with abort(), which
// leaves a core dump and says little. This turns that end into one line on standard error and
// an exit status of its own.
#ifndef DECLIMAP_UI_NODISPLAY_H
#define DECLIMAP_UI_NODISPLAY_H

// While an object of this type lives (around the creation of the QApplication), a fatal
// message from the toolkit ends the process with "declimap: no usable display: ..." on
// standard error and cli::kExitNoDisplay; every other message goes where it went before.
class NoDisplayGuard {
public:
    NoDisplayGuard();
    ~NoDisplayGuard();
    NoDisplayGuard(const NoDisplayGuard&) = delete;
    NoDisplayGuard& operator=(const NoDisplayGuard&) = delete;
};

#endif
