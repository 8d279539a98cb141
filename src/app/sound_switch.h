// Sound switched on and off, and its volume tried out, while the program runs
// (the Options screen), for the game's category sounds (gGame).
#pragma once
#include <string>

// On: starts the sound driver when it is not there yet and loads the sounds;
// false, with the reason in `why`, when the driver cannot start (sound stays
// off). Off: the sounds stop playing; driver and sounds stay for a later On.
bool SwitchSound(bool on, std::string& why);
// Plays the body's choice sound at the volume (0..255) while sound is on.
void PlayVolumeSample(int volume);
