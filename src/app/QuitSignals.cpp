/*
 * Carries signals out of signal context through a non-blocking pipe that a socket notifier drains
 * in the event loop. The constructor makes the pipe before it installs the handler, and the
 * destructor restores the earlier handlers before it closes the pipe, so that the handler finds
 * open ends.
 */
#include "app/QuitSignals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <unistd.h>

namespace {

constexpr std::array handled{SIGTERM, SIGINT, SIGHUP};

// The pipe's ends; the handler may touch nothing else.
int pipeEnds[2] = {-1, -1};
struct sigaction previous[handled.size()];

void onSignal(int signal)
{
    // write() may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a quit request: dropping this one loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    // The handler must not stall on a full pipe, and the loop in readPipe() must end on an empty
    // one.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::readPipe);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    m_installed = true;
    for (std::size_t i = 0; i < handled.size(); ++i)
        m_installed = ::sigaction(handled[i], &action, &previous[i]) == 0 && m_installed;
}

QuitSignals::~QuitSignals()
{
    if (pipeEnds[0] < 0)
        return;
    for (std::size_t i = 0; i < handled.size(); ++i)
        ::sigaction(handled[i], &previous[i], nullptr);
    // Goes before the descriptor it watches is closed.
    delete m_notifier;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void QuitSignals::readPipe()
{
    unsigned char signal = 0;
    // One byte is one signal; several waiting signals are each reported, then lead to a single
    // quit.
    while (::read(pipeEnds[0], &signal, 1) == 1)
        Q_EMIT received(signal);
    QCoreApplication::quit();
}
