/*
 * Checks FindFirstPath on blocks assembled byte by byte. Block writes a header and appends a list
 * that Ansi or Wide has encoded, so a case can give an offset or width that disagrees with the
 * bytes after it. One test expects an exact place for the first path, the other expects nothing at
 * all.
 */
#include "main_window/file_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void AppendUint32(Bytes& bytes, std::uint32_t value)
{
    // Lowest byte first, the order in which ReadUint32 puts the value together again: 24 is stored
    // as 24, 0, 0, 0.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A DROPFILES header with the given list offset and width, then `list`.
Bytes Block(std::uint32_t start, bool wide, const Bytes& list)
{
    // The header comes to 4 + 12 + 4 = 20 bytes, which is kFileListHeaderSize, with the width flag
    // at offset 16.
    Bytes bytes;
    AppendUint32(bytes, start);
    for (int i = 0; i < 3; ++i)
        AppendUint32(bytes, 0); // the drop point and the non-client flag
    AppendUint32(bytes, wide ? 1 : 0);
    bytes.insert(bytes.end(), list.begin(), list.end());
    return bytes;
}

// ASCII text as UTF-16.
Bytes Wide(const std::string& text)
{
    Bytes bytes;
    for (char c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c));
        bytes.push_back(0);
    }
    return bytes;
}

Bytes operator+(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Bytes Ansi(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The explicit length keeps the embedded NULs: 8 characters, a NUL, 8 more and two NULs make 19.
const std::string kList("C:\\a.ocx\0D:\\b.dll\0\0", 19);

TEST(FileList, FindsTheFirstPathOfAWellFormedList)
{
    // Lengths count characters, not bytes: the 8 of the first path take 16 bytes in UTF-16.
    const struct {
        const char* what;
        Bytes block;
        FirstPathPlace expected;
    } cases[] = {
        {"UTF-16", Block(20, true, Wide(kList)), {20, 8, true}},
        {"ANSI", Block(20, false, Ansi(kList)), {20, 8, false}},
        {"after a gap", Block(24, true, Ansi("gap!") + Wide(kList)), {24, 8, true}},
        {"its NUL the block's last character", Block(20, true, Wide(std::string("C:\\a", 5))), {20, 4, true}},
        {"an odd byte after the NUL", Block(20, true, Wide(std::string("C:\\a", 5)) + Bytes{0x41}), {20, 4, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto place = FindFirstPath(c.block.data(), c.block.size());
        // Stops the test here on an empty result, which the lines below must not dereference.
        ASSERT_TRUE(place.has_value());
        EXPECT_EQ(place->offset, c.expected.offset);
        EXPECT_EQ(place->length, c.expected.length);
        EXPECT_EQ(place->wide, c.expected.wide);
    }
}

// What a lying or broken drag source can hand over: every case is no list,
// and nothing is read outside the block.
TEST(FileList, AMalformedBlockHoldsNoList)
{
    const Bytes list = Wide(kList);
    // 38 bytes for the 19 characters, so a start of 20 + 38 equals the block's size and is just
    // out of range.
    const auto listSize = static_cast<std::uint32_t>(list.size());
    // With the extra byte, 9 bytes follow the header; halved, they give 4 whole characters and
    // none of them is a NUL.
    Bytes oddEnd = Block(20, true, Wide("C:\\a"));
    oddEnd.push_back(0); // half a NUL
    const struct {
        const char* what;
        Bytes block;
    } cases[] = {
        {"no block", {}},
        {"less than a header", Bytes(19, 0)},
        {"only the header", Block(20, true, {})},
        {"the list past the end", Block(20 + listSize, true, list)},
        {"the list far past the end", Block(0x40000000, true, list)},
        {"an offset that wraps around", Block(0xFFFFFFF0, true, list)},
        {"the list inside the header", Block(4, true, list)},
        {"the list at offset 0", Block(0, true, list)},
        {"no NUL in a UTF-16 list", Block(20, true, Wide("C:\\a.ocx"))},
        {"no NUL in an ANSI list", Block(20, false, Ansi("C:\\a.ocx"))},
        {"half a NUL at the end of a UTF-16 list", oddEnd},
        {"an empty list", Block(20, true, Wide(std::string("\0\0", 2)))},
        {"an empty ANSI list", Block(20, false, Ansi(std::string("\0\0", 2)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty vector's data() need not be null, so the case without a block passes nullptr
        // itself.
        EXPECT_FALSE(FindFirstPath(c.block.empty() ? nullptr : c.block.data(), c.block.size()).has_value());
    }
}

} // namespace
