#pragma once

// Codes of the main window's pointer: what the run, the folder scan and the list's editing set
// and test.
namespace platform::pointer {

inline constexpr int Default = 0;
inline constexpr int Arrow = 1;
inline constexpr int Hourglass = 11;
inline constexpr int Custom = 99; // the image loaded from HAND-M.CUR

} // namespace platform::pointer
