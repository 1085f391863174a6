// Watches whether a window answers its window manager's ping (_NET_WM_PING), as a desktop does to tell a hung
// program: a ping every 100 ms once the last one was answered, and the longest wait for an answer so far (a ping
// still unanswered counts with its wait until now) written to a file as "<milliseconds>\n", renewed every 50 ms.
// The watch ends when the window has gone, or at SIGTERM.
//
//   x11_ping <window id> <file>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static volatile sig_atomic_t ending;
static int window_gone;

static void end_watch(int signal_number) { (void)signal_number; ending = 1; }

static int on_error(Display* display, XErrorEvent* error)
{
    (void)display;
    if (error->error_code == BadWindow)
        window_gone = 1;
    return 0;
}

static long long milliseconds(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

static void tell(const char* file, long long longest)
{
    char part[4096];
    snprintf(part, sizeof part, "%s.part", file);
    FILE* out = fopen(part, "w");
    if (!out)
        return;
    fprintf(out, "%lld\n", longest);
    fclose(out);
    rename(part, file);
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: x11_ping <window id> <file>\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "x11_ping: no display\n");
        return 2;
    }
    signal(SIGTERM, end_watch);
    signal(SIGINT, end_watch);
    XSetErrorHandler(on_error);
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    const Window root = DefaultRootWindow(display);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    // The answer goes to the root window, for the clients that listen there for the structure of the root or of
    // its windows (Qt sends it with the first mask, the window-manager standard names the second); the window
    // manager holds the redirection, a watcher listens beside it.
    XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);
    XSelectInput(display, window, StructureNotifyMask);

    long long longest = 0, sent_at = 0, next_at = 0, told_at = 0;
    unsigned long serial = 0, waiting = 0; // the ping that waits for its answer, 0 when none
    tell(argv[2], 0);
    while (!ending && !window_gone) {
        const long long now = milliseconds();
        if (!waiting && now >= next_at) {
            XEvent event;
            memset(&event, 0, sizeof event);
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = (long)ping;
            event.xclient.data.l[1] = (long)++serial;
            event.xclient.data.l[2] = (long)window;
            XSendEvent(display, window, False, NoEventMask, &event);
            XFlush(display);
            waiting = serial;
            sent_at = now;
        }
        if (waiting && now - sent_at > longest)
            longest = now - sent_at;
        if (now - told_at >= 50) {
            tell(argv[2], longest);
            told_at = now;
        }
        struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
        if (!XPending(display))
            poll(&connection, 1, 20);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == DestroyNotify && event.xdestroywindow.window == window)
                window_gone = 1;
            if (event.type == ClientMessage && event.xclient.message_type == protocols &&
                (Atom)event.xclient.data.l[0] == ping && (unsigned long)event.xclient.data.l[1] == waiting) {
                const long long answered = milliseconds();
                if (answered - sent_at > longest)
                    longest = answered - sent_at;
                waiting = 0;
                next_at = answered + 100;
            }
        }
    }
    tell(argv[2], longest);
    XCloseDisplay(display);
    return 0;
}
