/*
 * Tests the helpers that turn hidraw and sysfs text into numbers, names, paths and UTF-16, without
 * opening a device or a file. Most tests are tables of inputs and expected results, where nullopt
 * or a null port means that the text must be refused as a whole. The encoder tests fill the buffer
 * with 0x5a first, so units it left alone can be told from units it wrote.
 */
#include "platform/hid/HidrawText.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hidraw = platform::hid::hidraw;

namespace {

// The number must be in plain decimal with no leading zero, so no two names stand for one node:
// "hidraw0" is 0 but "hidraw00" is refused. 99999999999 is refused because it does not fit 32
// bits.
TEST(HidrawText, NodeNumberTakesOnlyHidrawEntries) {
    const struct {
        const char* name;
        std::optional<unsigned> number;
    } cases[] = {
        {"hidraw0", 0u},
        {"hidraw12", 12u},
        {"hidraw10", 10u},
        {"hidraw00", std::nullopt},
        {"hidraw01", std::nullopt},
        {"hidraw", std::nullopt},
        {"hidraw1a", std::nullopt},
        {"hidraw-1", std::nullopt},
        {"xhidraw1", std::nullopt},
        {"hidraw99999999999", std::nullopt},
        {".", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hidraw::NodeNumber(c.name), c.number) << c.name;
    }
}

// Takes one to four hex digits of either case with an optional newline. "12345" needs more than 16
// bits, and a "0x" prefix or a space inside refuses the text.
TEST(HidrawText, ParseHex16ReadsSysfsHexAttributes) {
    const struct {
        const char* text;
        std::optional<std::uint16_t> value;
    } cases[] = {
        {"0100\n", 0x0100},      {"abcd", 0xabcd},
        {"ABCD\n", 0xabcd},      {"7", 0x7},
        {"", std::nullopt},      {"\n", std::nullopt},
        {"12345", std::nullopt}, {"0x10", std::nullopt},
        {"12 4", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hidraw::ParseHex16(c.text), c.value) << '"' << c.text << '"';
    }
}

// The second newline of "Touch\n\n" counts as part of the value and stays.
TEST(HidrawText, AttributeValueDropsOneTrailingNewline) {
    EXPECT_EQ(hidraw::AttributeValue("Touch\n"), "Touch");
    EXPECT_EQ(hidraw::AttributeValue("Touch\n\n"), "Touch\n");
    EXPECT_EQ(hidraw::AttributeValue("Touch"), "Touch");
    EXPECT_EQ(hidraw::AttributeValue(""), "");
}

// The link is resolved as text, relative to the folder that holds it. From "class/hidraw", two
// levels deep, "../../devices/x" climbs to the root and goes down again, which is allowed; a third
// ".." would leave the root and gives nullopt, even if later parts lead back. An absolute or empty
// target is refused too.
TEST(HidrawText, ResolveLinkStaysBelowTheRoot) {
    const struct {
        const char* folder;
        const char* target;
        std::optional<std::string> path;
    } cases[] = {
        {"class/hidraw", "../../devices/usb1/1-1/hidraw/hidraw0",
         "devices/usb1/1-1/hidraw/hidraw0"},
        {"devices/usb1/1-1:1.0/0003:16FD:5453.0001/hidraw/hidraw0", "../../../0003:16FD:5453.0001",
         "devices/usb1/1-1:1.0/0003:16FD:5453.0001"},
        {"a", "./b//c/", "a/b/c"},
        {"", "devices/x", "devices/x"},
        {"a/b", "../../a/c", "a/c"},  // through the root and back is still below it
        {"class/hidraw", "../../..", std::nullopt},
        {"class/hidraw", "../../../sys/devices/x", std::nullopt},
        {"class/hidraw", "../..", std::nullopt},  // the root itself
        {"class/hidraw", "/sys/devices/x", std::nullopt},
        {"class/hidraw", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hidraw::ResolveLink(c.folder, c.target), c.path)
            << c.folder << " -> " << c.target;
    }
}

// Joins byte pairs with the low byte first, whatever the byte order of the host, so 0x3d 0xd8
// becomes 0xd83d. A single byte left at the end is ignored.
std::vector<char16_t> Units(const std::vector<std::uint8_t>& bytes) {
    std::vector<char16_t> units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    return units;
}

// Cutting happens between whole characters. In 6 bytes there are three units: after 'a' and the
// NUL one is free, too few for a surrogate pair, so the text ends after 'a'. Malformed UTF-8
// becomes 0xfffd, one for a whole truncated, overlong or surrogate sequence, and decoding goes on
// behind it.
TEST(HidrawText, EncodeUtf16LeWritesTerminatedUnitsThatFit) {
    const char16_t Fill = 0x5a5a;
    const struct {
        const char* label;
        std::string utf8;
        // Counted in bytes: 6 gives three units, one of them for the NUL, so "Touch" is cut to
        // "To".
        std::size_t length;
        std::vector<char16_t> units;  // the whole buffer afterwards
    } cases[] = {
        {"ascii", "Ab", 8, {u'A', u'b', 0, Fill}},
        {"two-byte and three-byte", "\xc3\xa9\xe2\x9c\x93", 6, {0x00e9, 0x2713, 0}},
        {"four-byte as a surrogate pair", "\xf0\x9f\x98\x80", 6, {0xd83d, 0xde00, 0}},
        {"cut to fit", "Touch", 6, {u'T', u'o', 0}},
        {"never half a pair", "a\xf0\x9f\x98\x80", 6, {u'a', 0, Fill}},
        {"odd length uses whole units", "abc", 5, {u'a', 0}},
        {"only the NUL fits", "abc", 2, {0}},
        {"stray continuation byte", "a\x80z", 8, {u'a', 0xfffd, u'z', 0}},
        {"truncated sequence", "a\xe2\x9c", 8, {u'a', 0xfffd, 0, Fill}},
        {"overlong form", "\xc0\xaf", 8, {0xfffd, 0, Fill, Fill}},
        {"encoded surrogate", "\xed\xa0\x80", 8, {0xfffd, 0, Fill, Fill}},
        {"empty", "", 4, {0, Fill}},
    };
    for (const auto& c : cases) {
        // An odd length is rounded up, 5 to 6, so that Units can pair up each byte within the
        // length.
        std::vector<std::uint8_t> buffer(c.length + (c.length % 2), 0x5a);
        ASSERT_TRUE(hidraw::EncodeUtf16Le(c.utf8, buffer.data(), c.length)) << c.label;
        std::vector<char16_t> units = Units(buffer);
        // With length 5 the padded buffer gives three units but the case lists two; this drops the
        // third before comparing.
        units.resize(c.units.size());
        EXPECT_EQ(units, c.units) << c.label;
        if (c.length % 2 != 0) {
            // Two units fill bytes 0 to 3 of a length of 5. Byte 4 is half a unit and must keep
            // its fill.
            EXPECT_EQ(buffer[c.length - 1], 0x5a) << c.label << ": wrote past the buffer";
        }
    }
}

// The NUL alone takes two bytes, so a buffer of one byte is refused and left as it was. A null
// buffer is refused even with a length that would do.
TEST(HidrawText, EncodeUtf16LeRefusesBufferWithoutRoomForNul) {
    std::array<std::uint8_t, 1> buffer{0x5a};
    EXPECT_FALSE(hidraw::EncodeUtf16Le("a", buffer.data(), buffer.size()));
    EXPECT_EQ(buffer[0], 0x5a);
    EXPECT_FALSE(hidraw::EncodeUtf16Le("a", nullptr, 8));
}

// The fields are bus, vendor, product and a counter, in hex. Vendor and product need at least four
// digits and must fit 16 bits: "00016FD" is still 0x16fd, while "16F" is too short and "10000" too
// large. The counter may be longer than four digits but not empty.
TEST(HidrawText, HidDeviceNameGivesVendorAndProduct) {
    const struct {
        const char* name;
        std::optional<std::pair<int, int>> ids;
    } cases[] = {
        {"0003:16FD:5453.0001", std::pair{0x16fd, 0x5453}},
        {"0005:046D:B342.00A1", std::pair{0x046d, 0xb342}},
        {"0005:046D:B33D.00A2", std::pair{0x046d, 0xb33d}},
        {"0018:04f3:0c3e.10000", std::pair{0x04f3, 0x0c3e}},  // the counter past four digits
        {"0003:00016FD:5453.0001", std::pair{0x16fd, 0x5453}},
        {"0003:16FD.5453.0001", std::nullopt},
        {"0003:16F:5453.0001", std::nullopt},
        {"0003:16FD:5453.0001x", std::nullopt},
        {"0003:16FD:54G3.0001", std::nullopt},
        {"0003:16fd:5453.12345", std::pair{0x16fd, 0x5453}},
        {"0003:16FD:5453", std::nullopt},
        {"0003:16FD.0001", std::nullopt},
        {"0003:1:16FD5:5453.0001", std::nullopt},
        {"0003:10000:5453.0001", std::nullopt},
        {"0003::5453.0001", std::nullopt},
        {"0003:16FD:5453.", std::nullopt},
        {"hidraw0", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ids = hidraw::ParseHidDeviceName(c.name);
        // Must end the test on a mismatch: after it, a parsed result means that c.ids holds a
        // value too, which the lines below dereference.
        ASSERT_EQ(ids.has_value(), c.ids.has_value());
        if (ids) {
            EXPECT_EQ(ids->Vendor, c.ids->first);
            EXPECT_EQ(ids->Product, c.ids->second);
        }
    }
}

// The port is the text before the colon, and the interface is the decimal number after the last
// dot: "10-1.2.3:2.12" gives "10-1.2.3" and 12. A port needs a dash with a number after it and may
// not end in a dot.
TEST(HidrawText, UsbInterfaceNameGivesPortAndInterface) {
    const struct {
        const char* name;
        const char* port;  // null: not an interface folder
        int interface;
    } cases[] = {
        {"1-1:1.0", "1-1", 0},    {"3-2.4:1.1", "3-2.4", 1}, {"10-1.2.3:2.12", "10-1.2.3", 12},
        {"usb1", nullptr, 0},     {"1-1", nullptr, 0},       {"1-1:1", nullptr, 0},
        {":1.0", nullptr, 0},     {"1:1.0", nullptr, 0},     {"1-:1.0", nullptr, 0},
        {"1-1.:1.0", nullptr, 0}, {"1-1:1.x", nullptr, 0},   {"0003:16FD:5453.0001", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto usb = hidraw::ParseUsbInterfaceName(c.name);
        // Ends the test on a mismatch, so a null port is never compared as a string below.
        ASSERT_EQ(usb.has_value(), c.port != nullptr);
        if (usb) {
            EXPECT_EQ(usb->Port, c.port);
            EXPECT_EQ(usb->Interface, c.interface);
        }
    }
}

}  // namespace
