#pragma once
// For as long as it lives, no file of this process can grow beyond the given size: writes past it fail
// (their signal is ignored) as they would on a full disk.

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace sonavi::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &before_), 0);
        rlimit small = before_;
        small.rlim_cur = bytes;
        signalBefore_ = std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signalBefore_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_ {};
    void (*signalBefore_)(int) = nullptr;
};

} // namespace sonavi::test
