#pragma once
// The one owner of every kind of Win32 handle the program closes itself: a
// handle type, the function that closes it and the value that means "none",
// in the manner of WIL's unique_any. An owner cannot be copied (two owners
// would close one handle twice); it can be moved, which hands the handle on
// and leaves the source owning nothing.
#include <windows.h>

#include <cstdint>
#include <type_traits>
#include <utility>

namespace platform {

template <class handleType, auto closeFunction, std::intptr_t invalidValue = 0>
class uniqueHandle {
public:
    static handleType invalid() {
        if constexpr (std::is_pointer_v<handleType>)
            return reinterpret_cast<handleType>(invalidValue);
        else
            return static_cast<handleType>(invalidValue);
    }

    uniqueHandle() = default;
    explicit uniqueHandle(handleType owned) : handle(owned) {}
    ~uniqueHandle() { reset(); }
    uniqueHandle(const uniqueHandle&) = delete;
    uniqueHandle& operator=(const uniqueHandle&) = delete;
    uniqueHandle(uniqueHandle&& other) noexcept : handle(other.release()) {}
    uniqueHandle& operator=(uniqueHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    handleType get() const { return handle; }
    bool isSet() const { return handle != invalid(); }
    explicit operator bool() const { return isSet(); }
    // Closes what it owns, then owns replacement.
    void reset(handleType replacement = invalid()) {
        if (isSet()) closeFunction(handle);
        handle = replacement;
    }
    // Gives the handle up without closing it.
    handleType release() { return std::exchange(handle, invalid()); }

private:
    handleType handle = invalid();
};

// The kinds the program uses. CreateFileW fails with INVALID_HANDLE_VALUE,
// CreateThread with null.
using fileHandle = uniqueHandle<HANDLE, CloseHandle, -1>;
using findHandle = uniqueHandle<HANDLE, FindClose, -1>;
using threadHandle = uniqueHandle<HANDLE, CloseHandle>;

}  // namespace platform
