// Switching the sound driver and the category sounds on while the program
// runs, and the choice sound played at a trial volume.
#include "app/sound_switch.h"
#include "game/choosing.h"
#include "game/game_data.h"
#include "game/sound.h"
#include <allegro.h>

bool SwitchSound(bool on, std::string& why) {
    SoundOptions& sound = gGame.sound;
    if (!on) {
        sound.available = false;
        return true;
    }
    if (sound.available) return true;
    // Allegro answers at once when its driver is installed already.
    if (install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, "") != 0) {
        why = allegro_error[0] ? allegro_error : "no sound driver was found";
        return false;
    }
    // The catalogues load their sounds only while sound is on.
    LoadCategorySounds(gGame);
    sound.available = true;
    return true;
}

void PlayVolumeSample(int volume) {
    SoundOptions& sound = gGame.sound;
    if (!sound.available) return;
    const int kept = sound.volume;
    sound.volume = volume;
    PlayCategorySound(CategoryCharacter);
    sound.volume = kept;
}
