// Boxes shown over another screen until they are answered: an error with
// OK, and a question with Yes and No.
#pragma once
#include <functional>
#include <string>

// Draws one frame of what lies behind a box, leaving the toolkit in 2D
// mode; false once that screen has ended (the box then closes at once).
using Backdrop = std::function<bool()>;

// Starts a modal frame: the backdrop (a plain cleared frame when it is
// empty), then the message log; false when the backdrop has ended.
bool BeginModalFrame(const Backdrop& backdrop);
// The frame's wait and the flip.
void EndModalFrame();

// Shows what went wrong in an error box (the warning sign on its OK button)
// until OK (Enter) is pressed; logs it too, unless the log has it already.
void ShowErrorOver(const Backdrop& backdrop, const std::string& text, bool alreadyLogged = false);
// True for Yes (Enter); false for No (Esc) and when the backdrop ends.
bool AskYesNo(const Backdrop& backdrop, const std::string& question);
