// Name tags in a network game, read back from the drawn frame: each player's
// name just above its figure's head in the player's colour, N to hide and
// show them, and none in single player (real server on 127.0.0.1).
#include "together_fixture.h"
#include "app/name_tags.h"
#include "net/colours.h"
#include <GL/gl.h>

namespace {

class NameTagsTest : public TogetherFixture {
protected:
    // One frame drawn and read back whole (y down).
    std::vector<Pixel> DrawnFrame() {
        DrawEditorFrame(gGame, session);
        ZUX_FlushQuads();
        glFinish();
        glReadBuffer(GL_BACK);
        std::vector<unsigned char> rgba(static_cast<size_t>(SCREEN_W) * SCREEN_H * 4);
        glReadPixels(0, 0, SCREEN_W, SCREEN_H, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        ZUX_EndFrame();
        std::vector<Pixel> frame(static_cast<size_t>(SCREEN_W) * SCREEN_H);
        for (int y = 0; y < SCREEN_H; ++y)
            for (int x = 0; x < SCREEN_W; ++x) {
                const unsigned char* p = &rgba[(static_cast<size_t>(SCREEN_H - 1 - y) * SCREEN_W + x) * 4];
                frame[static_cast<size_t>(y) * SCREEN_W + x] = Pixel{p[0], p[1], p[2]};
            }
        return frame;
    }
    static Pixel Split(int colour) { return Pixel{getr(colour), getg(colour), getb(colour)}; }
    // Pixels of exactly this colour within the box.
    static int Count(const std::vector<Pixel>& frame, Pixel colour, int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, SCREEN_H); ++y)
            for (int x = std::max(left, 0); x < std::min(right, SCREEN_W); ++x)
                n += frame[static_cast<size_t>(y) * SCREEN_W + x] == colour;
        return n;
    }
    // The highest row in the column band that is not sky.
    static int FigureTop(const std::vector<Pixel>& frame, int left, int right, int from) {
        const Pixel sky{161, 214, 255};
        for (int y = from; y < SCREEN_H; ++y)
            for (int x = left; x < right; ++x)
                if (!(frame[static_cast<size_t>(y) * SCREEN_W + x] == sky)) return y;
        return SCREEN_H;
    }
};

TEST_F(NameTagsTest, EachNameStandsJustAboveItsFigureInThePlayersColour) {
    Join("Alice");
    Join("Bob");
    session.players.open = false;  // nothing over the heads but the tags
    Tap(KEY_N);
    ASSERT_FALSE(session.nameTags.shown);
    const std::vector<Pixel> bare = DrawnFrame();
    EXPECT_TRUE(session.nameTags.tags.empty()) << "N hides them";
    Tap(KEY_N);
    ASSERT_TRUE(session.nameTags.shown);
    const std::vector<Pixel> tagged = DrawnFrame();
    const std::vector<NameTagInfo> tags = session.nameTags.tags;
    ASSERT_EQ(tags.size(), 3u);
    const int th = ZUX_TextHeight();
    const char* names[] = {"Host", "Alice", "Bob"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const NameTagInfo& tag = tags[static_cast<size_t>(i)];
        EXPECT_EQ(tag.name, names[i]);
        EXPECT_EQ(tag.colour, NET_PlayerColour(gGame.roster[static_cast<size_t>(i)].id));
        if (i > 0) {
            EXPECT_GT(tag.x, tags[static_cast<size_t>(i) - 1].x) << "the first player stands at the left";
        }
        const Pixel colour = Split(tag.colour);
        const int w = ZUX_TextWidth(ZUX_StandardFont(), tag.name.c_str());
        EXPECT_GT(Count(tagged, colour, tag.x - w / 2 - 1, tag.y - th - 1, tag.x + w / 2 + 2, tag.y + 1), 10);
        EXPECT_EQ(Count(bare, colour, tag.x - w / 2 - 1, tag.y - th - 1, tag.x + w / 2 + 2, tag.y + 1), 0);
        // Just above the head: over the figure's top, and not far over it.
        const int top = FigureTop(bare, tag.x - 3, tag.x + 4, tag.y - 2 * th);
        EXPECT_LE(tag.y, top);
        EXPECT_GE(tag.y, top - th);
    }
}

TEST_F(NameTagsTest, NoneInSinglePlayer) {
    gGame.mode = ModeSingle;
    DrawnFrame();
    EXPECT_TRUE(session.nameTags.tags.empty());
    Tap(KEY_N);
    EXPECT_TRUE(session.nameTags.shown) << "N is a network game's key";
    gGame.mode = ModeServer;
}

}  // namespace
