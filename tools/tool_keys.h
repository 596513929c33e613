#pragma once

// Keys as the tools and the view's key handling take them: a letter or a digit as its upper-case
// ASCII code, the others by these codes. They are wxWidgets' own values, so the editor hands its
// key events on unchanged; the browser page translates its key names into them.
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeySpace = 32;
constexpr int kKeyDelete = 127;
constexpr int kKeyEnd = 312;
constexpr int kKeyHome = 313;
constexpr int kKeyLeft = 314;
constexpr int kKeyUp = 315;
constexpr int kKeyRight = 316;
constexpr int kKeyDown = 317;
constexpr int kKeyPageUp = 366;
constexpr int kKeyPageDown = 367;

// Modifier flags, one or more or'ed together; also wxWidgets' values.
constexpr int kModNone = 0;
constexpr int kModAlt = 1;
constexpr int kModControl = 2;
constexpr int kModShift = 4;
