/*
 * Turns SIGINT into a flag and a byte on a wake descriptor, which the main thread collects with
 * take(). The state is global because a signal handler gets no object, so only one interruptSignal
 * may exist at a time.
 */
#include "interruptSignal.h"

#include <signal.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t interrupted = 0;
int wakeEnd = -1;
struct sigaction previous;

void noteInterrupt(int) {
    interrupted = 1;
    const char signal = 0;
    // The result is dropped because the flag is already set.
    [[maybe_unused]] const ssize_t ignored = ::write(wakeEnd, &signal, 1);
}

sigset_t interruptOnly() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

interruptSignal::interruptSignal(int wakeDescriptor) {
    // The descriptor and the flag are set before sigaction, as the handler may run right after it.
    wakeEnd = wakeDescriptor;
    interrupted = 0;
    sigaction(SIGINT, nullptr, &previous);
    // A shell that starts a job with SIGINT ignored means it to stay so.
    if (previous.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = noteInterrupt;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND gives the second Ctrl-C the default action; SA_RESTART lets interrupted
    // restartable calls go on.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
}

interruptSignal::~interruptSignal() { sigaction(SIGINT, &previous, nullptr); }

bool interruptSignal::take() {
    if (!interrupted) return false;
    interrupted = 0;
    return true;
}

interruptsHeldBack::interruptsHeldBack() {
    const sigset_t set = interruptOnly();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

interruptsHeldBack::~interruptsHeldBack() {
    const sigset_t set = interruptOnly();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}
