#pragma once
// For as long as it lives, file permissions hold for this thread even when the tests run as root: the
// capabilities that override them are taken out of the thread's effective set and put back afterwards.
// A read-only folder then refuses new files as it would for any user.

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace sonavi::test {

class PermissionsEnforced {
public:
    PermissionsEnforced()
    {
        EXPECT_EQ(syscall(SYS_capget, &header_, saved_), 0);
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        EXPECT_EQ(syscall(SYS_capset, &header_, reduced), 0);
    }
    ~PermissionsEnforced() { syscall(SYS_capset, &header_, saved_); }
    PermissionsEnforced(const PermissionsEnforced&) = delete;
    PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

private:
    __user_cap_header_struct header_ {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] {};
};

} // namespace sonavi::test
