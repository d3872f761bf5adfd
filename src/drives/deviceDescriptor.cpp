#include "drives/deviceDescriptor.h"

#include <cstring>

namespace {

// STORAGE_DEVICE_DESCRIPTOR: VendorIdOffset and ProductIdOffset.
constexpr std::size_t VENDOR_OFFSET_AT = 12;
constexpr std::size_t PRODUCT_OFFSET_AT = 16;

std::uint32_t readLittleEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The string whose offset is stored at offsetAt starts with prefix.
bool fieldStartsWith(const std::uint8_t* answer, std::size_t size, std::size_t offsetAt,
                     const char* prefix) {
    if (size < offsetAt + 4) return false;
    const std::size_t offset = readLittleEndian32(answer + offsetAt);
    const std::size_t length = std::strlen(prefix);
    if (offset == 0 || offset > size || size - offset < length) return false;
    return std::memcmp(answer + offset, prefix, length) == 0;
}

}  // namespace

bool isIpodDescriptor(const std::uint8_t* answer, std::size_t size) {
    return fieldStartsWith(answer, size, VENDOR_OFFSET_AT, "Apple") &&
           fieldStartsWith(answer, size, PRODUCT_OFFSET_AT, "iPod");
}
