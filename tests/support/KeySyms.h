#pragma once

#include <cstdint>

// The X key symbols the tests type.
namespace keysym {

constexpr std::uint32_t Alt = 0xffe9, Shift = 0xffe1, Control = 0xffe3, Return = 0xff0d,
                        Escape = 0xff1b, Tab = 0xff09, Space = 0x20, Home = 0xff50, Left = 0xff51,
                        Up = 0xff52, Right = 0xff53, Down = 0xff54, PageUp = 0xff55,
                        PageDown = 0xff56, End = 0xff57;

}  // namespace keysym
