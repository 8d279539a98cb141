// The one game object and the records every subsystem reads: players,
// bodies, parts, categories and game modes.
#pragma once
#include "game/part_look.h"
#include "game/thumbnails.h"
#include "gui/zux_draw.h"
#include "models/model_resource.h"
#include "models/vector3.h"
#include <allegro.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum PartCategory : int32_t {
    CategoryCharacter = 0,
    CategoryEyes = 1,
    CategoryEars = 2,
    CategoryNose = 3,
    CategoryMouth = 4,
    CategoryEyebrows = 5,
    CategoryMoustache = 6,
    CategoryFeet = 7,
    CategoryHat = 8,
};
constexpr int kCategoryCount = 9;
constexpr int kPartCount = 8;  // eyes .. hat

enum GameMode : int32_t {
    ModeNone = 0,
    ModeSingle = 1,
    ModeServer = 2,
    ModeClient = 3,
};

enum AttachPoint : int {
    LeftEye, RightEye, LeftEar, RightEar, Nose, Mouth, LeftEyebrow, RightEyebrow,
    Moustache, LeftFoot, RightFoot, Hat, kAttachPointCount
};

struct PlayerInfo {
    int32_t bodyIndex = 0;
    std::string name;
    int32_t id = 0;
    int32_t partIndex[kPartCount] = {0, 0, 0, 0, 0, 0, 0, 0};  // PartCategory - 1
    Vector3 eyeLook;
    Vector3 eyeLookTarget;
    float eyebrowRaise = 0.0f;
    PartLook looks[kCategoryCount];  // by PartCategory, the body's first

    int32_t& Part(PartCategory c) { return partIndex[c - 1]; }
    int32_t Part(PartCategory c) const { return partIndex[c - 1]; }
};

// Every record keeps the model file its catalogue names (the left one of a
// pair), which is how saved figures find their entries again.
struct CharacterInfo {
    ModelResource model;
    std::string modelFile;
    std::string name = "(no name)";
    TextureClass thumbnail;
    float scale = 1.0f;
    Vector3 camera{0.0f, 0.0f, -500.0f};
    Vector3 target;
    Vector3 attach[kAttachPointCount];
};

struct PartInfo {
    ModelResource model;
    std::string modelFile;
    std::string name;
    TextureClass thumbnail;
};

struct PairedPartInfo {
    ModelResource leftModel;
    ModelResource rightModel;
    std::string modelFile;
    std::string name;
    TextureClass thumbnail;
};

struct HatInfo {
    ModelResource model;
    std::string modelFile;
    std::string name;
    TextureClass thumbnail;
    Vector3 offset;
    bool backfaces = false;
};

// What the start-up decided about sound: switched on and a driver installed,
// and the volume every sample plays at.
struct SoundOptions {
    bool available = false;
    int volume = 192;  // as the settings say; clamped to 0..255 when played
    // The mixer call (volume 0..255, pan 0..255 with 128 the centre,
    // frequency 1000 the sample's own); empty: Allegro's play_sample.
    std::function<void(SAMPLE*, int volume, int pan, int frequency)> play;
    // Above 0 while a batch of choices is made (game/figure_choices.h): the
    // setters stay quiet and the batch plays one sound at its end.
    int held = 0;
};

// A change of the idle animation that the machine driving it announces.
enum class IdleChange { EyesX, EyesY, Eyebrows };

// What the game tells the layers above it. The network installs these; the
// game itself never knows who listens.
struct GameHooks {
    // A setter was asked to report a choice (index -1 is none).
    std::function<void(const PlayerInfo&, PartCategory, int index)> choiceReported;
    // A setter was asked to report a look (already clamped).
    std::function<void(const PlayerInfo&, PartCategory, const PartLook&)> lookReported;
    // The server's idle animation picked a new eye target or raised the eyebrows.
    std::function<void(const PlayerInfo&, IdleChange, float value)> idleChanged;
    // The catalogue loader finished entry `done` of the `total` a catalogue
    // declares (`what` is the category's plural, "hats", or for the user's
    // own entries in the extras folder "your hats").
    std::function<void(const char* what, int done, int total)> loadProgress;
};

struct GameData {
    std::string loadError;
    SoundOptions sound;
    GameHooks hooks;
    GameMode mode = ModeNone;
    int32_t nextPlayerId = 0;
    int32_t localPlayerIndex = 0;
    std::vector<CharacterInfo> characters;
    std::vector<PairedPartInfo> eyes, ears;
    std::vector<PartInfo> noses, mouths;
    std::vector<PairedPartInfo> eyebrows;
    std::vector<PartInfo> moustaches;
    std::vector<PairedPartInfo> feet;
    std::vector<HatInfo> hats;
    SAMPLE* sounds[kCategoryCount] = {};
    ThumbnailCache thumbnails;  // the entries' thumbnails, shared by file
    TextureClass menuBackground;
    TextureClass noneImage;
    TextureClass connectingImage;
    std::vector<PlayerInfo> roster;
    Vector3 cameraEye;
    Vector3 viewRotation;
    float sway = 0.0f;
    float swayTarget = 0.0f;
    float cameraZTarget = 0.0f;

    // roster[localPlayerIndex], or null while the roster is empty. Looked up
    // every time, so a grown or shrunk roster never leaves it dangling.
    PlayerInfo* LocalPlayer();
    // characters[player.bodyIndex], or null when the index does not fit the
    // catalogue (for example after a reload).
    CharacterInfo* CharacterOf(const PlayerInfo& player);
    const CharacterInfo* CharacterOf(const PlayerInfo& player) const;
    // Number of entries of a catalogue.
    int CatalogueSize(PartCategory category) const;
};

extern GameData gGame;
