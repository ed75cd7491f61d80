/*
 * Turns SIGTERM, SIGINT and SIGHUP into an event-loop callback through a socket pair. The handler
 * writes one byte to one end, and a QSocketNotifier on the other end reads it and runs the
 * callback.
 */
#include "app/TerminationSignals.h"

#include <QObject>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace quillby::TerminationSignals {

#ifdef Q_OS_UNIX

namespace {

// A signal handler may do almost nothing: it writes a byte that the event loop then reads.
int channel[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(channel[0], &byte, 1);
}

} // namespace

void onTermination(QObject* context, std::function<void()> end)
{
    // The pair is made on the first call only. If socketpair fails, no handler is installed and
    // the signals keep their default action.
    if (channel[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, channel) != 0)
        return;
    auto* notifier = new QSocketNotifier(channel[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [end = std::move(end)] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(channel[1], &byte, 1);
        end();
    });

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls that a signal interrupts resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

#else

void onTermination(QObject*, std::function<void()>) {}

#endif

} // namespace quillby::TerminationSignals
