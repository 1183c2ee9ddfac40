// Text for a console window on Windows.
#include <gtest/gtest.h>

#include "platform/os/windows/console_chunks.hpp"

namespace fravel::platform {
namespace {

TEST(ConsoleChunks, NeverPartAPairOfSurrogates) {
    const std::wstring clef = L"\U0001D11E";
    // A wchar_t has 16 bits on Windows, so this one character takes two units.
    ASSERT_EQ(clef.size(), 2U);
    const struct {
        std::wstring text;
        std::size_t chunk;
    } cases[] = {
        {L"abc", 3},
        {L"abcdef", 4},
        {L"abc" + clef + L"d", 3},
        {L"ab" + clef + L"cd", 4},
        {L"abc" + clef, 3},
        {clef + clef + clef, 4},
        {L"a" + clef + clef, 3},
    };
    // With a limit of 4, "abc" and a clef would end between the clef's halves, so the chunk stops
    // at 3. After "ab" the clef fits whole and the chunk is 4.
    for (const auto& [text, chunk] : cases) {
        EXPECT_EQ(windows::console_chunk(text, 4), chunk) << text.size();
    }
}

}  // namespace
}  // namespace fravel::platform
