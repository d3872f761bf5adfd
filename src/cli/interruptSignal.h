#pragma once
// Ctrl-C as the cancel button. The handler only notes the signal and wakes
// the main thread; the main thread asks the engine to stop. The handler is
// installed for one delivery: a second Ctrl-C meets the default action and
// ends the process at once.
class interruptSignal {
public:
    explicit interruptSignal(int wakeDescriptor);
    ~interruptSignal();  // the previous handling comes back
    interruptSignal(const interruptSignal&) = delete;
    interruptSignal& operator=(const interruptSignal&) = delete;

    // True once after a Ctrl-C.
    bool take();
};

// While one exists, this thread does not take SIGINT, and threads started
// meanwhile inherit that: the worker never runs the handler, so the signal
// always reaches the main thread.
class interruptsHeldBack {
public:
    interruptsHeldBack();
    ~interruptsHeldBack();
    interruptsHeldBack(const interruptsHeldBack&) = delete;
    interruptsHeldBack& operator=(const interruptsHeldBack&) = delete;
};
