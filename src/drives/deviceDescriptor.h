#pragma once
// Whether a storage device descriptor names an Apple iPod. Kept apart from
// the device query so the byte rules can be checked on crafted answers.
#include <cstddef>
#include <cstdint>

// The answer buffer the storage property query fills.
constexpr std::size_t DESCRIPTOR_BUFFER_SIZE = 4096;

// True when the vendor string starts with "Apple" and the product string
// with "iPod", both case-sensitive. An offset of 0, or one that leaves no
// room for the compared bytes inside the buffer, means the string is absent.
bool isIpodDescriptor(const std::uint8_t* answer, std::size_t size);
