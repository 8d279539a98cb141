// Sound switched off and on while the program runs, and the choice sound
// tried at a volume: played at that volume only while sound is on, the
// game's own volume kept.
#include <gtest/gtest.h>  // before Allegro: X11 defines None
#include "app/sound_switch.h"
#include "game/game_data.h"
#include "support/gl_env.h"
#include <allegro.h>
#include <vector>

namespace {

class SoundSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        sample = create_sample(8, 0, 11025, 16);
        ASSERT_NE(sample, nullptr);
        gGame.sounds[CategoryCharacter] = sample;
        gGame.sound.volume = 192;
        gGame.sound.play = [this](SAMPLE* s, int volume, int, int) {
            if (s == sample) volumes.push_back(volume);
        };
    }
    void TearDown() override {
        gGame.sound = SoundOptions();
        gGame.sounds[CategoryCharacter] = nullptr;
        if (sample) destroy_sample(sample);
    }
    SAMPLE* sample = nullptr;
    std::vector<int> volumes;
};

TEST_F(SoundSwitchTest, TheSampleAtATrialVolumePlaysOnlyWhileSoundIsOn) {
    gGame.sound.available = true;
    PlayVolumeSample(40);
    PlayVolumeSample(250);
    EXPECT_EQ(volumes, (std::vector<int>{40, 250}));
    EXPECT_EQ(gGame.sound.volume, 192) << "the game's volume stays";

    std::string why;
    EXPECT_TRUE(SwitchSound(false, why));
    EXPECT_FALSE(gGame.sound.available);
    PlayVolumeSample(100);
    EXPECT_EQ(volumes.size(), 2u) << "silent while off";
}

TEST_F(SoundSwitchTest, OnWhileOnChangesNothing) {
    gGame.sound.available = true;
    std::string why;
    EXPECT_TRUE(SwitchSound(true, why));
    EXPECT_TRUE(gGame.sound.available);
    EXPECT_EQ(gGame.sounds[CategoryCharacter], sample) << "the loaded sounds stay";
    EXPECT_TRUE(why.empty());
}

}  // namespace
