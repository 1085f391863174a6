// A component library for the registration tests: registering returns at once, unregistering runs until the test
// lets it end (a caller's wait runs out first however slow the machine is). Calls counts the entries that ran to
// their end.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
std::atomic<int> registered {0};
std::atomic<int> unregistered {0};
std::mutex mutex;
std::condition_variable letGo;
bool ending = false;
} // namespace

extern "C" {

__attribute__((visibility("default"))) int DllRegisterServer()
{
    ++registered;
    return 0;
}

__attribute__((visibility("default"))) int DllUnregisterServer()
{
    {
        // Bounded, so that a test that never lets it end does not hang.
        std::unique_lock lock(mutex);
        letGo.wait_for(lock, std::chrono::minutes(3), [] { return ending; });
    }
    ++unregistered;
    return 0;
}

// Lets the unregistration entries end.
__attribute__((visibility("default"))) void fixtureEndUnregistering()
{
    std::lock_guard lock(mutex);
    ending = true;
    letGo.notify_all();
}

// 1: registrations, 0: unregistrations that have ended.
__attribute__((visibility("default"))) int fixtureCalls(int registering)
{
    return registering ? registered.load() : unregistered.load();
}
}
