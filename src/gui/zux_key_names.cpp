// Display names of Allegro key codes and the mouse pseudo-codes, for button tooltips.
#include "gui/zux_input.h"

namespace {

// Turns a key or mouse code into a fixed English label by indexing one constant table. The mouse
// rows come first and the key rows follow directly, so the lookup has to close the gap between the
// two ranges. A code without a row gets the same text as a row without a name, so callers always
// receive a printable string.
constexpr int kFirstMouseCode = -5;
// Bounds the lookup and sizes the table check below, so it must change together with the rows at
// the table's end.
constexpr int kLastKeyCode = 126;

// Codes -5..-2 are the mouse, 1..126 Allegro's keys; -1 and 0 mean no key.
const char* const kNames[] = {
    "Mouse wheel down",  // -5
    "Mouse wheel up",  // -4
    "Mouse 2",  // -3
    "Mouse 1",  // -2
    "A",  // 1
    "B",  // 2
    "C",  // 3
    "D",  // 4
    "E",  // 5
    "F",  // 6
    "G",  // 7
    "H",  // 8
    "I",  // 9
    "J",  // 10
    "K",  // 11
    "L",  // 12
    "m",  // 13
    "N",  // 14
    "O",  // 15
    "P",  // 16
    "Q",  // 17
    "R",  // 18
    "S",  // 19
    "T",  // 20
    "U",  // 21
    "V",  // 22
    "W",  // 23
    "X",  // 24
    "Y",  // 25
    "Z",  // 26
    "0",  // 27
    "1",  // 28
    "2",  // 29
    "3",  // 30
    "4",  // 31
    "5",  // 32
    "6",  // 33
    "7",  // 34
    "8",  // 35
    "9",  // 36
    "(none)",  // 37
    "(none)",  // 38
    "(none)",  // 39
    "(none)",  // 40
    "(none)",  // 41
    "5 (keypad)",  // 42
    "(none)",  // 43
    "(none)",  // 44
    "(none)",  // 45
    "(none)",  // 46
    "F1",  // 47
    "F2",  // 48
    "F3",  // 49
    "F4",  // 50
    "F5",  // 51
    "F6",  // 52
    "F7",  // 53
    "F8",  // 54
    "F9",  // 55
    "F10",  // 56
    "F11",  // 57
    "F12",  // 58
    "Escape",  // 59
    "~",  // 60
    "(none)",  // 61
    "=",  // 62
    "Back Space",  // 63
    "Tab",  // 64
    "{",  // 65
    "}",  // 66
    "Enter",  // 67
    ":",  // 68
    "\"",  // 69
    "\\",  // 70
    "/",  // 71
    "Comma",  // 72
    "Stop",  // 73
    "/",  // 74
    "Space",  // 75
    "Insert",  // 76
    "Del",  // 77
    "Home",  // 78
    "End",  // 79
    "Page Up",  // 80
    "Page Down",  // 81
    "Left Cursor",  // 82
    "Right Cursor",  // 83
    "Up Cursor",  // 84
    "Down Cursor",  // 85
    "(none)",  // 86
    "*",  // 87
    "-",  // 88
    "+",  // 89
    "(none)",  // 90
    "(none)",  // 91
    "Print Screen",  // 92
    "Pause",  // 93
    "(none)",  // 94
    "(none)",  // 95
    "(none)",  // 96
    "(none)",  // 97
    "(none)",  // 98
    "(none)",  // 99
    "(none)",  // 100
    "(none)",  // 101
    "(none)",  // 102
    "(none)",  // 103
    "(none)",  // 104
    "(none)",  // 105
    "(none)",  // 106
    "(none)",  // 107
    "(none)",  // 108
    "(none)",  // 109
    "(none)",  // 110
    "(none)",  // 111
    "(none)",  // 112
    "(none)",  // 113
    "(none)",  // 114
    "Left Shift",  // 115
    "Right Shift",  // 116
    "Left Control",  // 117
    "Right Control",  // 118
    "Alt",  // 119
    "Alt Gr",  // 120
    "Left Win",  // 121
    "Right Win",  // 122
    "Menu",  // 123
    "Scroll Lock",  // 124
    "Num Lock",  // 125
    "Caps Lock",  // 126
};

// Four mouse rows plus 126 key rows make 130. A dropped or doubled row would shift every later
// name by one; two swapped rows still pass.
static_assert(sizeof kNames / sizeof kNames[0] == 4 + kLastKeyCode, "one name per code");

const char* const kNone = "(none)";

}  // namespace

// The result points to a string literal: it is never null, stays valid and must not be freed.
const char* ZUX_KeyName(int code) {
    // Must come before the row is worked out: -1 would land on row 4 ("A") and 0 on row 3 ("Mouse
    // 1").
    if (code < kFirstMouseCode || code > kLastKeyCode || code == -1 || code == 0) return kNone;
    // The table has no rows for -1 and 0.
    const int row = code < 0 ? code - kFirstMouseCode : code - kFirstMouseCode - 2;
    // Code -5 gives row 0, -2 row 3, 1 row 4 and 126 row 129, the last.
    return kNames[row];
}
