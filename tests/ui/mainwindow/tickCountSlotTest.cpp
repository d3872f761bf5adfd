// The program's own GetTickCount64 import slot (XP's kernel32 has none):
// linked in, calls through it reach a working clock.
#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(tickCountSlot, answersLikeTheSystemsMillisecondCount) {
    // This call goes through the import slot, which the program defines.
    // Wine moves its tick count on in steps of up to a few tens of
    // milliseconds: a sleep ten times that long shows a working clock.
    const ULONGLONG before = GetTickCount64();
    Sleep(200);
    const ULONGLONG after = GetTickCount64();
    EXPECT_GE(after - before, 100u);
    EXPECT_LT(after - before, 5000u);
    // Where the system has the call, the slot hands on to it: the same count
    // as GetTickCount, give or take the moment between the two calls.
    const DWORD low = GetTickCount();
    EXPECT_LT(static_cast<DWORD>(GetTickCount64()) - low, 1000u);
}

}  // namespace
