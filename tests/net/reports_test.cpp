// Choice reports: the texts, routes and packet types a reported choice
// becomes, and the hooks that send them.
#include <gtest/gtest.h>
#include "net/reports.h"
#include <string>

namespace {

// Checks how a choice becomes a packet, and that the game gets the hooks for it. A client reports
// to the server (-1) with the index alone; the server tells all clients (-2) and puts the player's
// ID first, under a type 20 higher: hat 3 is type 10 "3" from a client and type 30 "0,3" from the
// server.
TEST(ChoiceReport, TextsAndRoutes) {
    struct Case {
        GameMode mode;
        PartCategory category;
        int id, index;
        bool send;
        int destination;
        // Plain numbers instead of the enum's names, so a renumbered packet type, which would
        // change the wire format, fails here.
        int type;
        const char* text;
    };
    const Case cases[] = {
        {ModeClient, CategoryHat, 0, 3, true, -1, 10, "3"},
        {ModeServer, CategoryHat, 0, 3, true, -2, 30, "0,3"},
        {ModeClient, CategoryEyes, 4, -1, true, -1, 3, "-1"},
        {ModeServer, CategoryEyes, 4, -1, true, -2, 23, "4,-1"},
        {ModeServer, CategoryCharacter, 12, 0, true, -2, 22, "12,0"},
        {ModeClient, CategoryCharacter, 12, 2, true, -1, 2, "2"},
        {ModeClient, CategoryFeet, 1, 5, true, -1, 9, "5"},
        {ModeServer, CategoryMoustache, 1, 5, true, -2, 28, "1,5"},
        {ModeSingle, CategoryHat, 0, 3, false, 0, 0, ""},
        {ModeNone, CategoryEyes, 0, 3, false, 0, 0, ""},
        {ModeServer, static_cast<PartCategory>(9), 0, 3, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.category));
        const ChoiceReport r = MakeChoiceReport(c.mode, c.category, c.id, c.index);
        EXPECT_EQ(r.send, c.send);
        // With nothing to send the other fields carry no promise; the zeros in those rows are
        // fillers.
        if (!c.send) continue;
        EXPECT_EQ(r.destination, c.destination);
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.text, c.text);
    }
}

TEST(GameHooks, InstallingGivesTheGameBothHooks) {
    GameData game;
    // Shows that the hook found below comes from the install and not from a new GameData.
    EXPECT_FALSE(game.hooks.choiceReported);
    NET_InstallGameHooks(game);
    EXPECT_TRUE(game.hooks.choiceReported);
    EXPECT_TRUE(game.hooks.idleChanged);
}

}  // namespace
