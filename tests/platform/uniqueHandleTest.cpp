// The handle owner closes what it owns exactly once, on every way out, and
// hands it on when moved; the classes built on it move and never copy.
#include "platform/uniqueHandle.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "platform/fileSystem.h"
#include "platform/readableFile.h"
#include "platform/workerThread.h"

namespace {

// One log for the whole program, because the closing function is a template argument and has no
// object to write to. Whoever reads it must clear it first.
std::vector<int> closed;
void noteClose(int handle) { closed.push_back(handle); }
using counted = platform::uniqueHandle<int, noteClose, -1>;

std::vector<int*> closedPointers;
void notePointerClose(int* handle) { closedPointers.push_back(handle); }
using countedPointer = platform::uniqueHandle<int*, notePointerClose>;

// Checked at compile time: an owner that became copyable, or whose move might throw, stops the
// build instead of failing a test.
template <class owner>
constexpr bool movesButNeverCopies = !std::is_copy_constructible_v<owner> && !std::is_copy_assignable_v<owner> &&
                                     std::is_nothrow_move_constructible_v<owner> &&
                                     std::is_nothrow_move_assignable_v<owner>;
static_assert(movesButNeverCopies<counted> && movesButNeverCopies<countedPointer>);
static_assert(movesButNeverCopies<platform::readableFile> && movesButNeverCopies<platform::folderListing> &&
              movesButNeverCopies<platform::workerThread>);

struct ownerCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table capture nothing and can report closes
    // only through the shared log.
    void (*use)();
    std::vector<int> closes;  // in order
};

const ownerCase ownerCases[] = {
    {"nothing owned, nothing closed", [] { counted none; EXPECT_FALSE(none.isSet()); }, {}},
    {"closed when the owner goes", [] { counted a(3); EXPECT_TRUE(a.isSet()); }, {3}},
    {"0 is a handle where -1 means none", [] { counted a(0); EXPECT_TRUE(a); }, {0}},
    {"moved on, closed once by the new owner",
     [] {
         counted a(3);
         counted b(std::move(a));
         EXPECT_FALSE(a.isSet()) << "moved from: owns nothing";
         EXPECT_EQ(b.get(), 3);
         EXPECT_TRUE(closed.empty());
     },
     {3}},
    {"moved onto an owner: its own closes first",
     [] {
         counted a(3);
         counted b(5);
         b = std::move(a);
         // The 5 is closed during the assignment itself, while both owners are alive; the 3
         // follows when b goes, which gives {5, 3}.
         EXPECT_EQ(closed, std::vector<int>{5});
         EXPECT_FALSE(a.isSet());
     },
     {5, 3}},
    {"moved onto itself: kept",
     [] {
         counted a(9);
         // The reference makes this a move of a onto itself without naming a on both sides.
         counted& same = a;
         a = std::move(same);
         EXPECT_EQ(a.get(), 9);
     },
     {9}},
    {"reset closes the old and owns the new",
     [] {
         counted a(3);
         a.reset(7);
         EXPECT_EQ(closed, std::vector<int>{3});
         EXPECT_EQ(a.get(), 7);
     },
     {3, 7}},
    {"reset to none closes at once",
     [] {
         counted a(3);
         a.reset();
         EXPECT_EQ(closed, std::vector<int>{3});
         EXPECT_FALSE(a.isSet());
     },
     {3}},
    {"released: handed out, never closed",
     [] {
         counted a(7);
         // The row expects an empty log, so the destructor of a must not close the 7 afterwards.
         EXPECT_EQ(a.release(), 7);
         EXPECT_FALSE(a.isSet());
     },
     {}},
};

TEST(PlatformUniqueHandle, ClosesWhatItOwnsOnceOnEveryWayOut) {
    for (const ownerCase& c : ownerCases) {
        SCOPED_TRACE(c.name);
        // Without this, the closes of the row before would count towards this one.
        closed.clear();
        c.use();
        // Compared only after use() has returned, when its local owners are gone, so closes made
        // by destructors are in the log too.
        EXPECT_EQ(closed, c.closes);
    }
}

TEST(PlatformUniqueHandle, NullMeansNoneForPointers) {
    closedPointers.clear();
    int object = 0;
    {
        countedPointer none;
        EXPECT_FALSE(none.isSet());
        countedPointer owner(&object);
        countedPointer moved(std::move(owner));
    }
    // All three owners are gone here, yet the address appears once: none had nothing, and owner
    // gave its pointer to moved. The close function only notes the pointer, so the address of a
    // local will do.
    EXPECT_EQ(closedPointers, std::vector<int*>{&object});
}

}  // namespace
