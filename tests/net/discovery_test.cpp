// Finding games on the local network: the datagrams' format and bounds, and
// real UDP sockets on 127.0.0.1 and the broadcast address: the program's host
// answering, other answerers beside it, floods and malformed datagrams.
#include "server_fixture.h"
#include "net/discovery.h"
#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// Reads the steady clock, so setting the computer's wall clock cannot shorten or stretch a search.
// One search must get its start and poll times from the same clock.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The wire tests below spell these values out as bytes and offsets. The nonce has four different
// bytes so that their order shows, and the four letters of the name fix where the version's length
// lies. A change here has to be carried into those tests.
DiscoveryReply SampleReply() {
    DiscoveryReply r;
    r.nonce = 0xA1B2C3D4;
    r.players = 3;
    r.maxPlayers = 8;
    r.gamePort = 8030;
    r.hostName = "Blue";
    r.version = "Gimbly 3D v1.0";
    return r;
}

// The sample game's answer to a search, for a game on gamePort.
DiscoveryReply AnswerTo(uint32_t nonce, uint16_t gamePort) {
    DiscoveryReply r = SampleReply();
    // An answer must carry the nonce of the query it replies to; one with another nonce is not
    // listed, as the broadcast test shows.
    r.nonce = nonce;
    r.gamePort = gamePort;
    return r;
}

// Compares the leading bytes with literals as well as parsing them back: an encoder and a parser
// that both changed in the same way would still agree with each other, but not with programs
// already using the format.
TEST(DiscoveryWire, QueryAndReplyRoundTrip) {
    const std::vector<uint8_t> query = NET_EncodeDiscoveryQuery(0x01020304);
    ASSERT_EQ(query.size(), kDiscoveryQueryBytes);
    // Four bytes of magic, the version 1, then the nonce with its lowest byte first: 0x01020304
    // goes out as 4, 3, 2, 1.
    EXPECT_EQ(std::vector<uint8_t>(query.begin(), query.begin() + 9),
              (std::vector<uint8_t>{'G', '3', 'D', 'Q', 1, 4, 3, 2, 1}));
    uint32_t nonce = 0;
    ASSERT_TRUE(NET_ParseDiscoveryQuery(query.data(), query.size(), nonce));
    EXPECT_EQ(nonce, 0x01020304u);

    const std::vector<uint8_t> bytes = NET_EncodeDiscoveryReply(SampleReply());
    // Magic at 0 to 3, version at 4, nonce at 5 to 8, players at 9, places at 10, game port at 11
    // and 12, the name's length at 13 and its text from 14. Port 8030 is 0x1F5E, so it goes out as
    // 0x5E, 0x1F.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 15),
              (std::vector<uint8_t>{'G', '3', 'D', 'R', 1, 0xD4, 0xC3, 0xB2, 0xA1, 3, 8, 0x5E, 0x1F, 4, 'B'}));
    DiscoveryReply back;
    ASSERT_TRUE(NET_ParseDiscoveryReply(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.nonce, 0xA1B2C3D4u);
    EXPECT_EQ(back.players, 3);
    EXPECT_EQ(back.maxPlayers, 8);
    EXPECT_EQ(back.gamePort, 8030);
    EXPECT_EQ(back.hostName, "Blue");
    EXPECT_EQ(back.version, "Gimbly 3D v1.0");

    // Long texts are cut; the largest reply is smaller than a query.
    DiscoveryReply big = SampleReply();
    big.hostName = std::string(100, 'n');
    big.version = std::string(100, 'v');
    const std::vector<uint8_t> largest = NET_EncodeDiscoveryReply(big);
    EXPECT_EQ(largest.size(), kDiscoveryMaxReplyBytes);
    // The bound keeps an answer from carrying more bytes than the query that asked for it. Raising
    // kDiscoveryMaxText or adding a field to the reply can break it.
    EXPECT_LE(largest.size(), kDiscoveryQueryBytes);
    ASSERT_TRUE(NET_ParseDiscoveryReply(largest.data(), largest.size(), back));
    EXPECT_EQ(back.hostName, std::string(kDiscoveryMaxText, 'n'));
}

// The round trip above shows that the sample reply parses, so a row made from it by changing a
// byte or two is refused for that change.
TEST(DiscoveryWire, MalformedDatagramsAreRefused) {
    const std::vector<uint8_t> good = NET_EncodeDiscoveryReply(SampleReply());
    // The name's length byte follows 4 + 1 + 4 + 1 + 1 + 2 = 13 bytes of header. The name starts
    // at 14 and "Blue" takes four bytes, which puts the version's length at 18.
    const size_t nameLength = 13, versionLength = 14 + 4;
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> b = good;
        b[at] = value;
        return b;
    };
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    // Neighbouring rows tell similar rules apart: nine players in eight places breaks the rule
    // that players fit the places, while nine in nine keeps that one and breaks only the rule on
    // the number of places. The version has 14 characters, so a length of 15 runs just one byte
    // past the end. The cut at 12 falls between the two bytes of the port, the cut at 15 after the
    // first letter of the name.
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } replies[] = {
        {"empty", {}},
        {"magic", with(0, 'X')},
        {"a query's magic", with(3, 'Q')},
        {"another version", with(4, 2)},
        {"more players than places", with(9, 9)},
        {"nine players in nine places", [&] { auto b = with(9, 9); b[10] = 9; return b; }()},
        {"no places", with(10, 0)},
        {"fewer places than a game has", with(10, 4)},
        {"more places than a game has", with(10, 16)},
        {"the most places a byte holds", [&] { auto b = with(9, 255); b[10] = 255; return b; }()},
        {"no game port", [&] { auto b = with(11, 0); b[12] = 0; return b; }()},
        {"name past the end", with(nameLength, 200)},
        {"name longer than allowed", with(nameLength, 25)},
        {"version past the end", with(versionLength, 15)},
        {"bytes after the texts", trailing},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"cut in the name", std::vector<uint8_t>(good.begin(), good.begin() + 15)},
        {"longer than any reply", std::vector<uint8_t>(kDiscoveryMaxReplyBytes + 1, 'G')},
    };
    for (const auto& r : replies) {
        DiscoveryReply out;
        // A refused datagram must leave the caller's reply as it was; the flood test relies on
        // this when it parses one datagram after another into the same object.
        out.hostName = "untouched";
        EXPECT_FALSE(NET_ParseDiscoveryReply(r.bytes.data(), r.bytes.size(), out)) << r.what;
        EXPECT_EQ(out.hostName, "untouched") << r.what;
    }
    std::vector<uint8_t> query = NET_EncodeDiscoveryQuery(7);
    uint32_t nonce = 0;
    EXPECT_FALSE(NET_ParseDiscoveryQuery(query.data(), query.size() - 1, nonce)) << "short";
    query.push_back(0);
    EXPECT_FALSE(NET_ParseDiscoveryQuery(query.data(), query.size(), nonce)) << "long";
    // Back to the proper length, so that the version byte is the only thing wrong in the next
    // check.
    query.pop_back();
    query[4] = 2;
    EXPECT_FALSE(NET_ParseDiscoveryQuery(query.data(), query.size(), nonce)) << "another version";
    EXPECT_FALSE(NET_ParseDiscoveryQuery(good.data(), good.size(), nonce)) << "a reply";
}

// The upper edge of the player count: 8 of 8 must pass where the table above has 9 of 8 refused.
TEST(DiscoveryWire, AFullGameIsASoundReply) {
    DiscoveryReply full = SampleReply();
    full.players = 8;
    const std::vector<uint8_t> bytes = NET_EncodeDiscoveryReply(full);
    DiscoveryReply back;
    ASSERT_TRUE(NET_ParseDiscoveryReply(bytes.data(), bytes.size(), back));
    EXPECT_EQ(back.players, 8);
    EXPECT_EQ(back.maxPlayers, 8);
}

// A plain UDP socket of the test's, sharing a port or on one loopback address
// (every 127.x.y.z is this machine).
class Udp {
public:
    explicit Udp(enet_uint16 port = 0, bool shared = false, const char* ip = nullptr) {
        socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        // Without this, Receive would block when nothing waits, and the loops that drain a socket
        // would hang the test.
        enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
        // Sharing has to be set before the bind to have an effect on it. A failed bind is only
        // noted in bound, which the tests that need a certain port check first.
        if (shared) enet_socket_set_option(socket, ENET_SOCKOPT_REUSEADDR, 1);
        ENetAddress a;
        a.host = ENET_HOST_ANY;
        if (ip) enet_address_set_host_ip(&a, ip);
        a.port = port;
        bound = enet_socket_bind(socket, &a) == 0;
    }
    ~Udp() { enet_socket_destroy(socket); }
    void SendTo(enet_uint16 port, const std::vector<uint8_t>& bytes, const char* ip = "127.0.0.1") {
        ENetAddress to;
        enet_address_set_host_ip(&to, ip);
        to.port = port;
        ENetBuffer b;
        // ENetBuffer takes a pointer to non-const data although sending only reads it, hence the
        // cast.
        b.data = const_cast<uint8_t*>(bytes.data());
        b.dataLength = bytes.size();
        enet_socket_send(socket, &to, &b, 1);
    }
    // The next search query that waits (other datagrams are passed over): its nonce and sender.
    bool NextQuery(uint32_t& nonce, ENetAddress& from) {
        // Datagrams that do not parse as a query are taken off the socket and dropped. False means
        // that nothing more waits, so callers can loop on this to answer every waiting query.
        std::vector<uint8_t> q;
        while (Receive(q, &from))
            if (NET_ParseDiscoveryQuery(q.data(), q.size(), nonce)) return true;
        return false;
    }
    void Send(const ENetAddress& to, std::vector<uint8_t> bytes) {
        ENetBuffer b{bytes.data(), bytes.size()};
        enet_socket_send(socket, &to, &b, 1);
    }
    // The next datagram, if one waits.
    bool Receive(std::vector<uint8_t>& bytes, ENetAddress* from = nullptr) {
        uint8_t buffer[512];
        ENetBuffer b;
        b.data = buffer;
        b.dataLength = sizeof buffer;
        ENetAddress sender;
        const int n = enet_socket_receive(socket, &sender, &b, 1);
        // Zero means that nothing waits and a negative number is an error; both end the caller's
        // loop. An empty datagram also counts as nothing.
        if (n <= 0) return false;
        bytes.assign(buffer, buffer + n);
        if (from) *from = sender;
        return true;
    }
    ENetSocket socket;
    bool bound = false;
};

class Discovery : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // A skip in the base class only returns from its own SetUp, so this one has to stop by
        // itself before it uses a server that may not be there.
        if (IsSkipped()) return;
        // Port 0 lets the system pick a free port, so the tests do not collide with a running
        // game. The real number is then read back from the socket for the searches to use.
        ASSERT_TRUE(NET_StartDiscovery(0));
        ENetAddress a;
        ASSERT_EQ(enet_socket_get_address(gNet.discoverySocket, &a), 0);
        discoveryPort = a.port;
        ASSERT_NE(discoveryPort, 0);
    }
    // Searches as the join dialog does: the host's frames go on meanwhile.
    std::vector<FoundGame> Search(const char* address, const std::function<void()>& each = nullptr) {
        // Host, extra answerers and finder take turns on one thread: Step runs the host, each runs
        // the test's own answerers, and Poll collects what came back. The loop ends when the clock
        // passes the search's time, not at the first answer, so each call takes the whole search.
        // Start is checked with EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        GameFinder finder;
        EXPECT_TRUE(finder.Start(discoveryPort, NowMs(), address));
        while (finder.Searching()) {
            Step();
            if (each) each();
            finder.Poll(NowMs());
        }
        return finder.Games();
    }
    enet_uint16 discoveryPort = 0;
};

TEST_F(Discovery, TheHostAnswersWithWhatTheListShows) {
    Join("Alice");
    const std::vector<FoundGame> games = Search("127.0.0.1");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].address, "127.0.0.1");
    // The row carries the port the game is served on, not the discovery port that the query went
    // to.
    EXPECT_EQ(games[0].port, port);
    EXPECT_EQ(games[0].hostName, "Host");
    // The host counts as a player: Host and Alice make two.
    EXPECT_EQ(games[0].players, 2);
    EXPECT_EQ(games[0].maxPlayers, 8);
    EXPECT_EQ(games[0].version, "Gimbly 3D v1.1");
    EXPECT_TRUE(LogHas("Answering game searches on UDP port " + std::to_string(discoveryPort)));
}

TEST_F(Discovery, ABroadcastFindsEveryHostThatAnswers) {
    // Two more hosts share the discovery port (as hosts on other computers
    // would share the number), one answering well, one with a broken reply,
    // one answering some other search.
    Udp other(discoveryPort, true), broken(discoveryPort, true), stale(discoveryPort, true);
    // If a bind failed, its answerer would stay silent, and the checks on broken and stale replies
    // would pass without testing anything.
    ASSERT_TRUE(other.bound && broken.bound && stale.bound);
    auto answer = [&] {
        std::vector<uint8_t> q;
        ENetAddress from;
        uint32_t nonce = 0;
        while (other.NextQuery(nonce, from)) {
            DiscoveryReply r = AnswerTo(nonce, 9100);
            // The two UTF-8 bytes C3 BC are one letter, so the list is expected to show a single
            // question mark for them: "Gr?n".
            r.hostName = "Gr\xC3\xBCn";
            other.Send(from, NET_EncodeDiscoveryReply(r));
            other.Send(from, NET_EncodeDiscoveryReply(r));  // twice: listed once
        }
        while (broken.Receive(q, &from)) {
            std::vector<uint8_t> bytes = NET_EncodeDiscoveryReply(SampleReply());
            // Without its last byte the version's length of 14 points one past the end, so the
            // whole reply is refused.
            bytes.resize(bytes.size() - 1);
            ENetBuffer b{bytes.data(), bytes.size()};
            enet_socket_send(broken.socket, &from, &b, 1);
        }
        while (stale.Receive(q, &from)) {
            std::vector<uint8_t> bytes = NET_EncodeDiscoveryReply(SampleReply());  // not this search's nonce
            ENetBuffer b{bytes.data(), bytes.size()};
            enet_socket_send(stale.socket, &from, &b, 1);
        }
    };
    // The loopback network's broadcast address: a broadcast that never leaves the machine.
    const std::vector<FoundGame> games = Search("127.255.255.255", answer);
    // The program's own host and the one on 9100, whose doubled answer makes one row; broken and
    // stale add none.
    ASSERT_EQ(games.size(), 2u);
    std::vector<unsigned short> ports = {games[0].port, games[1].port};
    std::sort(ports.begin(), ports.end());
    // Answers may arrive in any order, so the ports are sorted. The minimum and maximum put the
    // expected pair in the same order whether the host's port lies below or above 9100.
    EXPECT_EQ(ports, (std::vector<unsigned short>{std::min<unsigned short>(port, 9100),
                                                   std::max<unsigned short>(port, 9100)}));
    for (const FoundGame& g : games)
        EXPECT_EQ(g.hostName, g.port == 9100 ? "Gr?n" : "Host") << "texts are shown printable";
}

TEST_F(Discovery, AFullGameIsStillListed) {
    // Starts at 1 because the host already holds one of the places.
    for (int i = 1; i < kMaxPlayers; ++i) Join("P" + std::to_string(i));
    ASSERT_EQ(GetPlayerCount(), kMaxPlayers);
    const std::vector<FoundGame> games = Search("127.0.0.1");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].players, 8);
    EXPECT_EQ(games[0].maxPlayers, 8);
    EXPECT_EQ(games[0].port, port);
}

// Hosts on two computers may well serve their games on the same port: the
// list tells them apart by address. Here they answer from two loopback addresses.
TEST_F(Discovery, TwoHostsOnOnePortAtTwoAddressesAreTwoRows) {
    // The listener only hears the queries. The answers leave from first and second, so the finder
    // sees two sender addresses while both replies name game port 9100.
    Udp listener(discoveryPort, true), first(0, false, "127.0.0.1"), second(0, false, "127.0.0.2");
    ASSERT_TRUE(listener.bound && first.bound && second.bound);
    auto answer = [&] {
        ENetAddress from;
        uint32_t nonce = 0;
        while (listener.NextQuery(nonce, from))
            for (Udp* host : {&first, &second}) host->Send(from, NET_EncodeDiscoveryReply(AnswerTo(nonce, 9100)));
    };
    const std::vector<FoundGame> games = Search("127.255.255.255", answer);
    std::vector<std::string> at9100;
    for (const FoundGame& g : games)
        if (g.port == 9100) at9100.push_back(g.address);
    std::sort(at9100.begin(), at9100.end());
    EXPECT_EQ(at9100, (std::vector<std::string>{"127.0.0.1", "127.0.0.2"}));
    EXPECT_EQ(games.size(), 3u) << "and the program's own host";
}

TEST_F(Discovery, AFloodOfQueriesCostsAFewAnswersAFrame) {
    RawHost& a = Join("Alice");
    RawHost& b = Join("Bob");
    Udp flooder;
    const std::vector<uint8_t> query = NET_EncodeDiscoveryQuery(5);
    for (int i = 0; i < 40; ++i) {
        flooder.SendTo(discoveryPort, std::vector<uint8_t>(1000, 0xAB));  // too long
        flooder.SendTo(discoveryPort, std::vector<uint8_t>(query.begin(), query.begin() + 20));  // too short
        flooder.SendTo(discoveryPort, query);
    }
    // Gives the datagrams time to arrive, so that the single update below meets the whole queue of
    // 120, of which 40 are good queries. The second pause lets the answers come back.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    NET_ServerUpdate();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int replies = 0;
    std::vector<uint8_t> reply;
    DiscoveryReply parsed;
    while (flooder.Receive(reply)) replies += NET_ParseDiscoveryReply(reply.data(), reply.size(), parsed);
    // The first good query was sent behind two malformed datagrams, so even one answer shows that
    // those did not use up the frame's work.
    EXPECT_GE(replies, 1);
    EXPECT_LE(replies, kMaxDiscoveryAnswersPerFrame);
    EXPECT_EQ(parsed.nonce, 5u);
    // The game goes on meanwhile.
    const size_t before = b.Count(PT_UpdateHat);
    a.Send(PT_ReportHat, "-1");
    EXPECT_TRUE(Pump([&] { return b.Count(PT_UpdateHat) == before + 1; }));
}

TEST_F(Discovery, OnlyOursAndOnlyWhileServing) {
    Udp asker;
    std::vector<uint8_t> other = NET_EncodeDiscoveryQuery(9);
    // Byte 4 is the version; magic and length stay right, so only the version can be the reason
    // for silence.
    other[4] = 2;  // a version we do not speak
    asker.SendTo(discoveryPort, other);
    asker.SendTo(discoveryPort, {'h', 'e', 'l', 'l', 'o'});
    Settle(150);
    std::vector<uint8_t> reply;
    EXPECT_FALSE(asker.Receive(reply)) << "nothing but our own query is answered";

    NET_ShutdownNetwork();
    EXPECT_EQ(gNet.discoverySocket, ENET_SOCKET_NULL);
    GameFinder finder;
    ASSERT_TRUE(finder.Start(discoveryPort, 0, "127.0.0.1"));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // The finder knows only the time it is given: going from 0 to kDiscoverySearchMs in one call
    // ends the search without waiting it out. The real pause before it is what gives an answer the
    // time to arrive.
    finder.Poll(kDiscoverySearchMs);
    EXPECT_TRUE(finder.Games().empty()) << "no game served, no answer";
    EXPECT_FALSE(finder.Searching());
}

TEST_F(Discovery, ASearchLastsTwoSeconds) {
    GameFinder finder;
    ASSERT_TRUE(finder.Start(discoveryPort, 1000, "127.0.0.1"));
    for (int i = 0; i < 20 && finder.Games().empty(); ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The search began at 1000, so this is its last millisecond, however often it is polled.
        // The loop waits in real time for the answer, about 200 ms at most, while the search's own
        // clock stands still.
        finder.Poll(1000 + kDiscoverySearchMs - 1);
    }
    EXPECT_TRUE(finder.Searching());
    EXPECT_EQ(finder.Games().size(), 1u);
    finder.Poll(1000 + kDiscoverySearchMs);
    EXPECT_FALSE(finder.Searching());
    EXPECT_EQ(finder.Games().size(), 1u) << "the list stays after the search";
    // A new search starts with an empty list.
    ASSERT_TRUE(finder.Start(discoveryPort, 5000, "127.0.0.1"));
    EXPECT_TRUE(finder.Games().empty());
}

TEST_F(Discovery, ATakenPortIsLoggedAndTheGameIsServedAllTheSame) {
    Udp taker;  // without sharing: the port cannot be had
    ENetAddress a;
    ASSERT_EQ(enet_socket_get_address(taker.socket, &a), 0);
    // SetUp already had discovery running on another port. After this failed start the socket is
    // expected to be null, so the earlier one does not stay open either.
    EXPECT_FALSE(NET_StartDiscovery(a.port));
    EXPECT_TRUE(LogHas("Unable to answer game searches on UDP port " + std::to_string(a.port)));
    EXPECT_EQ(gNet.discoverySocket, ENET_SOCKET_NULL);
    // A player can still join while searches go unanswered.
    Join("Alice");
}

}  // namespace
