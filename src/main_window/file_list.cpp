#include "main_window/file_list.h"

namespace {

std::uint32_t ReadUint32(const std::uint8_t* bytes)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

} // namespace

std::optional<FirstPathPlace> FindFirstPath(const std::uint8_t* block, size_t size)
{
    if (!block || size < kFileListHeaderSize)
        return std::nullopt;
    const size_t start = ReadUint32(block);
    const bool wide = ReadUint32(block + 16) != 0;
    if (start < kFileListHeaderSize || start >= size)
        return std::nullopt;
    // Only whole characters count: an odd byte at the end of a UTF-16 list
    // is no part of a NUL.
    const size_t width = wide ? 2 : 1;
    const size_t characters = (size - start) / width;
    for (size_t i = 0; i < characters; ++i) {
        const std::uint8_t* character = block + start + i * width;
        if (character[0] == 0 && (!wide || character[1] == 0))
            return i == 0 ? std::nullopt : std::optional<FirstPathPlace>(FirstPathPlace{start, i, wide});
    }
    return std::nullopt;
}
