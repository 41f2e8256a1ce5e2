// event_latency [--server PID] WINDOW [LOG]: measures how long the events of the program
// that owns the X window WINDOW take. It sends the window a _NET_WM_PING every few
// milliseconds, as a window manager does to find a hung program, and times each answer:
// the program answers on its one event thread, between two of its events, so a ping
// sent while a handler runs waits until the handler has ended.
//
// On a shared machine a wait also holds time that is not the program's: time in which
// the program, the X server (PID) or this watch itself was ready to run but had no
// processor, and time the program was stalled on the machine (a page read back from
// disk). So each ping is also told by the scheduler's account of the program's main
// thread (/proc/PID/task/PID/schedstat; the program is the process that _NET_WM_PID
// names) how long the program ran while the ping waited: its busy time, how long its
// events in that span took of its own. For each ping three figures are kept:
//   busy  how long the program ran while the ping waited;
//   wait  the wait less the three waits for a processor (never below busy: two of them
//         can have waited at once), which still holds any time the program was stalled;
//   wall  the wait as the clock saw it.
//
// Runs until SIGTERM or SIGINT, then stops pinging, waits for the answers still out and
// prints one line with the longest of each, and when the ping with the longest busy time
// was sent (seconds from the start):
//   pings=N unanswered=U busy_ms=B busy_at_s=T wait_ms=W wall_ms=R
// With LOG it also writes there one line per ping: when it was sent (s), then its wall,
// wait and busy times (ms). Exit code 0 when every ping was answered, 1 when some were not
// (within 10 s, or because the window went away), 2 when it could not ping.
//
// event_latency --sync WINDOW: returns once the program has handled every event sent to
// it before. Qt answers a ping as soon as it reads it but hands key and mouse events on
// a little later, in the same or the next pass of its loop; so three pings are sent one
// after the other, each once the one before was answered, and the last answer comes
// after the events that were queued ahead of the first. Exit code 1 when the program
// does not answer within 60 s.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kInterval = std::chrono::milliseconds(5);
constexpr auto kDrainLimit = std::chrono::seconds(10);
constexpr auto kSyncLimit = std::chrono::seconds(60);
constexpr int kSyncPings = 3;

bool windowGone = false;

int OnXError(Display*, XErrorEvent* error) {
    if (error->error_code == BadWindow) {
        windowGone = true;
    }
    return 0;
}

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

bool SpeaksPing(Display* display, Window window, Atom ping) {
    Atom* protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols(display, window, &protocols, &count) == 0) {
        return false;
    }
    bool found = false;
    for (int i = 0; i < count; ++i) {
        found = found || protocols[i] == ping;
    }
    XFree(protocols);
    return found;
}

// The process that owns the window, or 0 when it does not say.
long OwnerPid(Display* display, Window window) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom pid = XInternAtom(display, "_NET_WM_PID", False);
    long found = 0;
    if (XGetWindowProperty(display, window, pid, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 1) {
        found = *reinterpret_cast<long*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

// The scheduler's account of one thread: how long it has run and how long it has waited
// for a processor, in all.
class Schedstat {
public:
    struct Reading {
        Clock::duration onCpu{};
        Clock::duration waiting{};
        bool known = false;
    };

    Schedstat() = default;
    explicit Schedstat(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~Schedstat() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    Schedstat(const Schedstat&) = delete;
    Schedstat& operator=(const Schedstat&) = delete;

    static std::string OfThread(long pid) {
        return "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat";
    }

    bool Known() const { return Read().known; }

    Reading Read() const {
        char text[128];
        const ssize_t length = fd_ < 0 ? -1 : pread(fd_, text, sizeof text - 1, 0);
        if (length <= 0) {
            return {};
        }
        text[length] = '\0';
        unsigned long long onCpu = 0;
        unsigned long long waiting = 0;
        if (std::sscanf(text, "%llu %llu", &onCpu, &waiting) != 2) {
            return {};
        }
        return {std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(onCpu)),
                std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(waiting)),
                true};
    }

private:
    int fd_ = -1;
};

// The waits for a processor, between two readings, of the program, the X server and this
// watch itself: any of them can hold an answer up while the program's event is over.
struct Accounts {
    Schedstat::Reading program;
    Schedstat::Reading server;
    Schedstat::Reading self;
};

Clock::duration Waited(const Schedstat::Reading& from, const Schedstat::Reading& to) {
    return from.known && to.known && to.waiting >= from.waiting ? to.waiting - from.waiting
                                                                : Clock::duration::zero();
}

class Pinger {
public:
    Pinger(Display* display, Window window, long serverPid, std::FILE* log)
        : display_(display), window_(window), log_(log), root_(DefaultRootWindow(display)),
          protocols_(XInternAtom(display, "WM_PROTOCOLS", False)),
          ping_(XInternAtom(display, "_NET_WM_PING", False)),
          program_(Schedstat::OfThread(OwnerPid(display, window))),
          server_(serverPid > 0 ? Schedstat::OfThread(serverPid) : std::string()),
          self_("/proc/thread-self/schedstat"), start_(Clock::now()) {
        // The answer goes to the root window, to whoever listens for its structure.
        XSelectInput(display_, root_, StructureNotifyMask);
    }

    bool Speaks() const { return SpeaksPing(display_, window_, ping_); }
    bool KnowsProgram() const { return program_.Known(); }

    void Send() {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window_;
        event.xclient.message_type = protocols_;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(ping_);
        event.xclient.data.l[1] = ++serial_;
        event.xclient.data.l[2] = static_cast<long>(window_);
        out_[serial_] = {Clock::now(), Read()};
        XSendEvent(display_, window_, False, NoEventMask, &event);
        XFlush(display_);
        ++sent_;
    }

    // Takes every event that has arrived.
    void Receive() {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != ClientMessage || event.xclient.message_type != protocols_ ||
                static_cast<Atom>(event.xclient.data.l[0]) != ping_ ||
                static_cast<Window>(event.xclient.data.l[2]) != window_) {
                continue;
            }
            const auto sent = out_.find(event.xclient.data.l[1]);
            if (sent != out_.end()) {
                Record(sent->second, Clock::now());
                out_.erase(sent);
            }
        }
    }

    bool Waiting() const { return !out_.empty(); }

    // Answers still missing count with their age.
    void GiveUp() {
        const Clock::time_point now = Clock::now();
        for (const auto& [serial, sent] : out_) {
            Record(sent, now);
        }
    }

    void Report() const {
        std::printf("pings=%ld unanswered=%zu busy_ms=%.1f busy_at_s=%.2f wait_ms=%.1f "
                    "wall_ms=%.1f\n",
                    sent_, out_.size(), Milliseconds(worstBusy_), Seconds(worstBusyAt_ - start_),
                    Milliseconds(worstWait_), Milliseconds(worstWall_));
        std::fflush(stdout);
    }

    int Connection() const { return ConnectionNumber(display_); }

private:
    struct Sent {
        Clock::time_point at;
        Accounts accounts;
    };

    Accounts Read() const { return {program_.Read(), server_.Read(), self_.Read()}; }

    void Record(const Sent& sent, Clock::time_point answered) {
        const Accounts now = Read();
        const Accounts& then = sent.accounts;
        const Clock::duration wall = answered - sent.at;
        const Clock::duration busy =
            then.program.known && now.program.known ? now.program.onCpu - then.program.onCpu : wall;
        const Clock::duration wait =
            std::max({busy,
                      wall - Waited(then.program, now.program) - Waited(then.server, now.server) -
                          Waited(then.self, now.self),
                      Clock::duration::zero()});
        if (log_ != nullptr) {
            std::fprintf(log_, "%.3f %.1f %.1f %.1f\n", Seconds(sent.at - start_),
                         Milliseconds(wall), Milliseconds(wait), Milliseconds(busy));
        }
        worstWall_ = std::max(worstWall_, wall);
        worstWait_ = std::max(worstWait_, wait);
        if (busy > worstBusy_) {
            worstBusy_ = busy;
            worstBusyAt_ = sent.at;
        }
    }

    Display* display_;
    Window window_;
    std::FILE* log_;
    Window root_;
    Atom protocols_;
    Atom ping_;
    Schedstat program_;
    Schedstat server_;
    Schedstat self_;
    Clock::time_point start_;
    long serial_ = 0;
    long sent_ = 0;
    std::map<long, Sent> out_;
    Clock::duration worstBusy_{};
    Clock::time_point worstBusyAt_;
    Clock::duration worstWait_{};
    Clock::duration worstWall_{};
};

// Waits for the X connection, the stop signal or the timeout; true on the signal.
bool Wait(int connection, int signals, Clock::duration timeout) {
    pollfd fds[2] = {{connection, POLLIN, 0}, {signals, POLLIN, 0}};
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(timeout).count();
    poll(fds, 2, static_cast<int>(std::max<long>(0, ms)));
    return (fds[1].revents & POLLIN) != 0;
}

// Pings one at a time, each once the one before was answered.
int Sync(Display* display, Window window) {
    Pinger pinger(display, window, 0, nullptr);
    const Clock::time_point deadline = Clock::now() + kSyncLimit;
    for (int i = 0; i < kSyncPings; ++i) {
        pinger.Send();
        while (pinger.Waiting()) {
            if (windowGone || Clock::now() >= deadline) {
                std::fprintf(stderr, "event_latency: the program did not answer\n");
                return 1;
            }
            pinger.Receive();
            if (pinger.Waiting()) {
                Wait(pinger.Connection(), -1, std::chrono::milliseconds(10));
            }
        }
    }
    return 0;
}

// Pings at a steady pace until SIGTERM or SIGINT, then reports.
int Watch(Display* display, Window window, long serverPid, std::FILE* log) {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    const int signals = signalfd(-1, &stop, SFD_CLOEXEC);

    Pinger pinger(display, window, serverPid, log);
    if (!pinger.Speaks()) {
        std::fprintf(stderr, "event_latency: window 0x%lx does not answer _NET_WM_PING\n", window);
        return 2;
    }
    if (!pinger.KnowsProgram()) {
        std::fprintf(stderr, "event_latency: no scheduler account of the window's owner; "
                             "its busy time is taken as the whole wait\n");
    }

    // Pings go out whether or not the earlier ones were answered, so a long event is
    // seen from the ping sent just before it began.
    Clock::time_point next = Clock::now();
    bool stopped = false;
    while (!stopped && !windowGone) {
        if (Clock::now() >= next) {
            pinger.Send();
            next = std::max(next + kInterval, Clock::now());
        }
        pinger.Receive();
        stopped = Wait(pinger.Connection(), signals, next - Clock::now());
        pinger.Receive();
    }
    close(signals);

    const Clock::time_point deadline = Clock::now() + kDrainLimit;
    while (pinger.Waiting() && !windowGone && Clock::now() < deadline) {
        XSync(display, False);
        pinger.Receive();
        if (pinger.Waiting()) {
            Wait(pinger.Connection(), -1, std::chrono::milliseconds(10));
        }
    }
    const bool complete = !pinger.Waiting();
    pinger.GiveUp();
    pinger.Report();
    return complete ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool sync = !args.empty() && args[0] == "--sync";
    long serverPid = 0;
    if (!sync && args.size() >= 2 && args[0] == "--server") {
        serverPid = std::strtol(args[1].c_str(), nullptr, 10);
        args.erase(args.begin(), args.begin() + 2);
    }
    if (sync ? args.size() != 2 : args.empty() || args.size() > 2) {
        std::fprintf(stderr, "usage: event_latency [--server PID] WINDOW [LOG] | --sync WINDOW\n");
        return 2;
    }
    const auto window = static_cast<Window>(std::strtoul(args[sync ? 1 : 0].c_str(), nullptr, 0));
    std::FILE* log = !sync && args.size() == 2 ? std::fopen(args[1].c_str(), "w") : nullptr;
    if (!sync && args.size() == 2 && log == nullptr) {
        std::perror(args[1].c_str());
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "event_latency: no display\n");
        return 2;
    }
    XSetErrorHandler(OnXError);
    const int code = sync ? Sync(display, window) : Watch(display, window, serverPid, log);
    XCloseDisplay(display);
    if (log != nullptr) {
        std::fclose(log);
    }
    return code;
}
