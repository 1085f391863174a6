// A component library for the registration tests: registering returns at once, unregistering takes
// a while. Calls counts the entries that ran to their end.
#include <atomic>
#include <chrono>
#include <thread>

namespace {
std::atomic<int> registered {0};
std::atomic<int> unregistered {0};
} // namespace

extern "C" {

__attribute__((visibility("default"))) int DllRegisterServer()
{
    ++registered;
    return 0;
}

__attribute__((visibility("default"))) int DllUnregisterServer()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ++unregistered;
    return 0;
}

// 1: registrations, 0: unregistrations that have ended.
__attribute__((visibility("default"))) int fixtureCalls(int registering)
{
    return registering ? registered.load() : unregistered.load();
}
}
