// The category sounds. Playing is the last step of every choice; a missing
// driver or sample is logged and never stops the choice.
#include "game/sound.h"
#include "game/categories.h"
#include "game/choosing.h"
#include "platform/file_path.h"
#include "gui/zux_log.h"
#include <allegro.h>
#include <algorithm>

void LoadCategorySounds(GameData& game) {
    // Sound switched on in Options while the start's load still runs loads
    // them before the load comes to them: they are replaced, not leaked.
    UnloadCategorySounds(game);
    for (int c = 0; c < kCategoryCount; ++c) {
        const CategoryInfo& info = CategoryOf(static_cast<PartCategory>(c));
        game.sounds[c] = load_sample(ResolvePath(info.soundFile).c_str());
    }
}

void UnloadCategorySounds(GameData& game) {
    for (SAMPLE*& sample : game.sounds) {
        if (sample) destroy_sample(sample);
        sample = nullptr;
    }
}

void PlayCategorySound(PartCategory category) {
    if (gGame.sound.held > 0) return;
    if (!gGame.sound.available) {
        ZUX_Log("Not playing sample - sound is disabled");
        return;
    }
    SAMPLE* sample = FindCategory(category) ? gGame.sounds[category] : nullptr;
    if (!sample) {
        ZUX_Log("Not playing sample - sample is NULL");
        return;
    }
    const int volume = std::clamp(gGame.sound.volume, 0, 255);
    constexpr int kCentre = 128;
    if (gGame.sound.play)
        gGame.sound.play(sample, volume, kCentre, 1000);
    else
        play_sample(sample, volume, kCentre, 1000, 0);
}
