// Paths shortened for a label: the last name stays whole, the middle gives way first.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ui/DisplayPath.h"

using namespace zorvik;

namespace {

// A label with room for `lines` lines of `room` characters each ("…" is one).
auto Room(std::size_t room, std::size_t lines = 1) {
    return [room, lines](std::string_view text) {
        std::size_t chars = 0, used = 1;
        for (unsigned char c : text) {
            if (c == '\n') {
                chars = 0;
                ++used;
            } else if ((c & 0xC0) != 0x80 && ++chars > room) {
                return false;
            }
        }
        return used <= lines;
    };
}

}  // namespace

TEST(DisplayPath, TheMiddleGivesWayFirstAndTheLastNameStaysWhole) {
    struct Case {
        const char* path;
        std::size_t room;
        const char* shown;
    };
    const Case cases[] = {
        {"~/Pictures/Zorvik", 40, "~/Pictures/Zorvik"},  // fits: as it is
        {"/tmp/tidy/data/deep/er/still/Pictures/Zorvik", 44, "/tmp/tidy/data/deep/er/still/Pictures/Zorvik"},
        {"/tmp/tidy/data/deep/er/still/Pictures/Zorvik", 40, "/tmp/tidy/…/er/still/Pictures/Zorvik"},
        {"/tmp/tidy/data/deep/er/still/Pictures/Zorvik", 30, "/tmp/…/still/Pictures/Zorvik"},
        {"/tmp/tidy/data/deep/er/still/Pictures/Zorvik", 20, "/…/Pictures/Zorvik"},
        {"/tmp/tidy/data/deep/er/still/Pictures/Zorvik", 12, "/…/Zorvik"},
        {"/tmp/tidy/data/deep/er/still/Pictures/Zorvik", 3, "…/Zorvik"},  // the name, even past the room
        {"~/a-very-long-folder-name/Zorvik/", 14, "~/…/Zorvik"},         // a trailing slash names nothing
        {"Zorvik", 3, "Zorvik"},                                          // one name: nothing to give way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " in " << c.room);
        EXPECT_EQ(ShortenPathForDisplay(c.path, Room(c.room)), c.shown);
    }
}

TEST(DisplayPath, WithASecondLineThePathBreaksAfterASlashBeforeANameGivesWay) {
    struct Case {
        std::size_t room;
        const char* shown;
    };
    const Case cases[] = {
        {44, "/tmp/tidy/data/deep/er/still/Pictures/Zorvik"},
        {30, "/tmp/tidy/data/deep/er/still/\nPictures/Zorvik"},  // the first line as long as it can be
        {20, "/tmp/tidy/\u2026/still/\nPictures/Zorvik"},
        {12, "/\u2026/Pictures/\nZorvik"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        EXPECT_EQ(ShortenPathForDisplay("/tmp/tidy/data/deep/er/still/Pictures/Zorvik", Room(c.room, 2), 2), c.shown);
    }
}
