// The key names shown in button tooltips.
#include <gtest/gtest.h>
#include "gui/zux_input.h"
#include <allegro.h>
#include <string>

namespace {

// Checks the lookup from a key code to the name a user reads, in three ways: against a table of
// codes and texts, through Allegro's own constants, and by counting through the letters. Small
// negative codes stand for mouse buttons and wheel turns. Codes without a name, including those
// outside the range on either side, give "(none)" and not a null pointer.
TEST(KeyName, NamesFromTheTable) {
    struct Case {
        int code;
        const char* name;
    } cases[] = {
        {-5, "Mouse wheel down"}, {-4, "Mouse wheel up"}, {-3, "Mouse 2"}, {-2, "Mouse 1"},
        {-1, "(none)"},  {0, "(none)"},   {127, "(none)"}, {-6, "(none)"}, {1000, "(none)"},
        {KEY_A, "A"},    {12, "L"},       {13, "m"},       {14, "N"},      {KEY_Z, "Z"},
        {KEY_0, "0"},    {KEY_9, "9"},    {37, "(none)"},  {41, "(none)"}, {42, "5 (keypad)"},
        {43, "(none)"},  {46, "(none)"},  {KEY_F1, "F1"},  {51, "F5"},     {KEY_F12, "F12"},
        {59, "Escape"},  {60, "~"},       {61, "(none)"},  {62, "="},      {63, "Back Space"},
        {64, "Tab"},     {65, "{"},       {66, "}"},       {67, "Enter"},  {68, ":"},
        {69, "\""},      {70, "\\"},      {71, "/"},       {72, "Comma"},  {73, "Stop"},
        {74, "/"},       {75, "Space"},   {76, "Insert"},  {77, "Del"},    {78, "Home"},
        {79, "End"},     {80, "Page Up"}, {81, "Page Down"}, {82, "Left Cursor"},
        {83, "Right Cursor"}, {84, "Up Cursor"}, {85, "Down Cursor"}, {86, "(none)"},
        {87, "*"},       {88, "-"},       {89, "+"},       {90, "(none)"}, {91, "(none)"},
        {92, "Print Screen"}, {93, "Pause"}, {94, "(none)"}, {114, "(none)"},
        {115, "Left Shift"}, {116, "Right Shift"}, {117, "Left Control"},
        {118, "Right Control"}, {119, "Alt"}, {120, "Alt Gr"}, {121, "Left Win"},
        {122, "Right Win"}, {123, "Menu"}, {124, "Scroll Lock"}, {125, "Num Lock"},
        {126, "Caps Lock"},
    };
    for (const Case& c : cases) EXPECT_STREQ(ZUX_KeyName(c.code), c.name) << "code " << c.code;
}

// The table above gives most codes as plain numbers. Going through Allegro's constants ties those
// numbers to the library, so an Allegro with other key codes would fail here.
TEST(KeyName, TableAgreesWithAllegrosCodes) {
    EXPECT_STREQ(ZUX_KeyName(KEY_ESC), "Escape");
    EXPECT_STREQ(ZUX_KeyName(KEY_ENTER), "Enter");
    EXPECT_STREQ(ZUX_KeyName(KEY_5_PAD), "5 (keypad)");
    EXPECT_STREQ(ZUX_KeyName(KEY_CAPSLOCK), "Caps Lock");
    EXPECT_STREQ(ZUX_KeyName(KEY_LSHIFT), "Left Shift");
    EXPECT_STREQ(ZUX_KeyName(KEY_PAUSE), "Pause");
}

// Relies on the letter codes being consecutive: KEY_C is two after KEY_A, and 'A' + 2 is 'C'. The
// small 'm' is part of the expected result.
TEST(KeyName, LettersOtherThanMAreCapitals) {
    for (int code = KEY_A; code <= KEY_Z; ++code) {
        const std::string expected(1, code == KEY_M ? 'm' : static_cast<char>('A' + code - KEY_A));
        // The std::string operand makes this compare the text, not two pointers.
        EXPECT_EQ(ZUX_KeyName(code), expected);
    }
}

}  // namespace
