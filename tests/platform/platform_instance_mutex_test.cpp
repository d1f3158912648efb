/*
 * Checks that a named mutex can be held once at a time, within one process and between two, and
 * that it is free again after a release or the death of its holder.
 */
#include "platform/app/instance_mutex.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using kelmo::CreateInstanceMutex;

namespace {

std::string uniqueName() {
    return "KelmoTest" + std::to_string(::getpid());
}

TEST(InstanceMutex, HeldUntilReleased) {
    auto first = CreateInstanceMutex(uniqueName());
    ASSERT_TRUE(first);
    EXPECT_FALSE(CreateInstanceMutex(uniqueName()));
    first.reset();
    EXPECT_TRUE(CreateInstanceMutex(uniqueName()));
}

TEST(InstanceMutex, GoneWhenTheHoldingProcessDies) {
    // Taken before the fork, as the child has another process id and would make another name.
    const std::string name = uniqueName();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        const auto held = CreateInstanceMutex(name);
        const char byte = held ? 1 : 0;
        [[maybe_unused]] auto written = ::write(ready[1], &byte, 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    // Waits until the child has tried to take the mutex; asking earlier could get it first.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 1);
    EXPECT_FALSE(CreateInstanceMutex(name));
    ::kill(child, SIGKILL); // a crash: nothing is released by the program
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(CreateInstanceMutex(name));
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace
