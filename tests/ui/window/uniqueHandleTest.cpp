// The owner of Win32 handles: it closes what it owns exactly once, on every
// way out, and hands it on when moved.
#include <gtest/gtest.h>

#include <windows.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "platform/win32/uniqueHandle.h"
#include "tempFolder.h"

namespace {

std::vector<int> closed;
void noteClose(int handle) { closed.push_back(handle); }
using counted = platform::uniqueHandle<int, noteClose, -1>;

static_assert(!std::is_copy_constructible_v<counted> && !std::is_copy_assignable_v<counted>);
static_assert(std::is_nothrow_move_constructible_v<counted> && std::is_nothrow_move_assignable_v<counted>);
static_assert(!std::is_copy_constructible_v<platform::fileHandle>);

TEST(uniqueHandle, closesWhatItOwnsOnceOnEveryWayOut) {
    closed.clear();
    {
        counted none;
        EXPECT_FALSE(none.isSet());
        counted a(3);
        counted b(std::move(a));
        EXPECT_FALSE(a.isSet()) << "moved from: owns nothing";
        EXPECT_EQ(b.get(), 3);
        counted c(5);
        c = std::move(b);  // 5 closes, 3 moves on
        EXPECT_EQ(closed, std::vector<int>{5});
        c.reset(7);  // 3 closes
        EXPECT_EQ(c.release(), 7);  // given up: never closed
        counted d(9);
        d = std::move(d);  // to itself: keeps it
        EXPECT_EQ(d.get(), 9);
    }
    EXPECT_EQ(closed, (std::vector<int>{5, 3, 9}));
}

// A real file handle: once the owner has gone, the file can be deleted
// (nothing holds it), and the handle is no longer valid.
TEST(uniqueHandle, closesARealFileHandle) {
    fixture::tempFolder folder;
    const std::wstring path = (folder / "held.txt").wstring();
    HANDLE raw = INVALID_HANDLE_VALUE;
    {
        platform::fileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        ASSERT_TRUE(file.isSet());
        raw = file.get();
        EXPECT_FALSE(DeleteFileW(path.c_str())) << "held without sharing";
        platform::fileHandle moved(std::move(file));
        EXPECT_EQ(moved.get(), raw);
    }
    DWORD flags = 0;
    EXPECT_FALSE(GetHandleInformation(raw, &flags)) << "closed";
    EXPECT_TRUE(DeleteFileW(path.c_str()));
    EXPECT_FALSE(platform::fileHandle().isSet()) << "INVALID_HANDLE_VALUE means none";
}

}  // namespace
