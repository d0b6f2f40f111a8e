// Where the first path lies in a dropped file list: a DROPFILES block as a
// drag source hands it over, which the program reads itself, strictly within
// the block's size, since the source controls every byte of it. Plain byte
// work with no system call, so it is tested natively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// DROPFILES: the offset of the list, the drop point, whether it was in a
// non-client area, and whether the paths are UTF-16 (else ANSI).
inline constexpr size_t kFileListHeaderSize = 20;

// The first path of a list: where its characters start in the block, how
// many there are (without the NUL) and their width.
struct FirstPathPlace {
    size_t offset;
    size_t length;
    bool wide;
};

// Where the first path of the file list in `block` (`size` bytes) lies;
// nothing when the block holds no well-formed list or the first path is
// empty. The list must start after the header and within the block, and its
// first path must end with a NUL inside the block.
std::optional<FirstPathPlace> FindFirstPath(const std::uint8_t* block, size_t size);
