// An editor on small fixture catalogues, driven through the input seam, with
// the user's files in a scratch folder; a timeline of input events by
// busy-wait turns for the dialogs that run their own frames; and a look at
// the sign on an error box's button, and an editor on the shipped content.
#pragma once
#include <gtest/gtest.h>  // before the toolkit: X11 defines None
#include "app/editor.h"
#include "app/editor_session.h"
#include "game/catalogue.h"
#include "game/figure_choices.h"
#include "game/figure_store.h"
#include "game/game_data.h"
#include "platform/user_files.h"
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include "gui/zux_log.h"
#include "gui/zux_toolbar.h"
#include "support/fake_input.h"
#include "support/fixture_catalogue.h"
#include "support/gl_env.h"
#include "support/shipped_figures.h"
#include <allegro.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

// Input events at busy-wait turns (a frame takes a couple of dozen turns);
// each event is queued a fixed gap after the one before.
class Timeline {
public:
    static constexpr int kGap = 300;

    void Install(FakeInput& input) {
        input.polls = 0;
        input.onIdlePoll = [this](FakeInput& in) {
            auto it = at_.find(in.polls);
            if (it != at_.end()) it->second(in);
            if (in.polls > next_ + 20000) {
                ADD_FAILURE() << "the dialog never closed";
                std::abort();
            }
        };
    }
    void Do(const std::function<void(FakeInput&)>& action) {
        at_[next_] = action;
        next_ += kGap;
    }
    // Held for a while and let go: a button's hotkey fires on the next frame.
    void Tap(int key) {
        at_[next_] = [key](FakeInput& in) { in.KeyDown(key); };
        at_[next_ + kGap / 2] = [key](FakeInput& in) { in.KeyUp(key); };
        next_ += kGap;
    }
    void Type(const std::string& text) {
        for (char c : text) Do([c](FakeInput& in) { in.Type(0, c); });
    }
    void Erase(int count) {
        for (int i = 0; i < count; ++i) Do([](FakeInput& in) { in.Type(KEY_BACKSPACE, 8); });
    }

private:
    std::map<int, std::function<void(FakeInput&)>> at_;
    int next_ = 100;
};

// Runs `action`, which opens an error box after `framesFirst` frame ends,
// and answers it with Enter; whether its OK button showed the warning sign.
inline bool ShowsTheWarningSign(FakeInput& input, const std::string& why, int framesFirst,
                                const std::function<void()>& action) {
    ToolbarClass layout;
    ZUX_BuildMessageBox(layout, why.c_str(), true);
    layout.Layout();
    const ButtonClass ok = layout.buttons[0];
    const int ends = input.frameEnds + framesFirst;
    int inBox = 0;
    Pixel sign{};
    auto before = input.onIdlePoll;
    input.onIdlePoll = [&](FakeInput& f) {
        if (f.frameEnds < ends) return;
        if (inBox++ == 0) sign = ReadPixel(ok.x + 8, ok.y + 21);  // inside the sign's triangle
        f.keys[KEY_ENTER] = inBox > 20 && inBox < 200;
        if (inBox > 100000) {
            ADD_FAILURE() << "the box never closed";
            std::abort();
        }
    };
    action();
    input.onIdlePoll = before;
    input.keys[KEY_ENTER] = false;
    return inBox > 0 && sign.r > 200 && sign.g > 150 && sign.b < 100;
}

class EditorFixture : public ::testing::Test {
protected:
    // The fixture catalogues of three entries each, loaded from a scratch
    // folder that is the working folder, with the user's files under it.
    void LoadFixtureContent() {
        dir = MakeTempDir();
        content = std::make_unique<fixture::Catalogue>(dir);
        content->WriteAll(3);
        cd = std::make_unique<fixture::ScopedChdir>(dir);
        SetUserFilesRoot(dir + "/settings");
        gGame.sound.available = false;
        gGame.hooks = GameHooks();
        ASSERT_TRUE(LoadAllCatalogues(gGame)) << gGame.loadError;
    }
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        LoadFixtureContent();
        gGame.roster.assign(1, PlayerInfo());
        gGame.roster[0].name = "Me";
        gGame.localPlayerIndex = 0;
        gGame.mode = ModeSingle;
        input->Move(600, 400);
        ZUX_GetLog().lines.clear();
        ZUX_GetLog().maxLines = 100000;
        ASSERT_TRUE(EnterEditor(gGame, session));
    }
    void TearDown() override {
        if (ZUX_Context().in2D) ZUX_Leave2D();
        LeaveEditor(gGame, session);
        ZUX_GetLog().maxLines = 10;
        UnloadAllCatalogues(gGame);
        gGame.roster.clear();
        gGame.mode = ModeNone;
        SetUserFilesRoot("");
        cd.reset();
    }

    PlayerInfo& Local() { return *gGame.LocalPlayer(); }
    FigureChoices Now() { return ChoicesOf(Local()); }
    bool Logged(const std::string& text) const {
        const auto& lines = ZUX_GetLog().lines;
        return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; });
    }
    int LogCount(const std::string& text) const {
        const auto& lines = ZUX_GetLog().lines;
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
    }
    // Opens a category and clicks entry `slot` of its picker (scrolled to
    // show it): pressed in one frame, let go during its wait, chosen in the next.
    void Pick(int category, int slot) {
        RunToolbarAction(gGame, session, category);
        PickerBar& bar = session.pickers.bars[category];
        bar.ScrollTo(slot);
        input->Move(20, bar.slotsTop + (slot - bar.scroll) * (bar.thumbHeight + 2) + 10);
        input->Press();
        input->pollScript.push_back([](FakeInput& f) { f.Release(); });
        EditorFrame(gGame, session);
        EditorFrame(gGame, session);
        input->Move(600, 400);
    }
    void Press(const char* caption) { RunToolbarAction(gGame, session, ToolbarPosition(caption)); }
    std::string FiguresDir() const { return dir + "/settings/figures"; }
    // A saved figure written directly, with the given choices.
    void SaveFigure(const std::string& name, const std::string& date, const FigureChoices& choices) {
        PlayerInfo wearer;
        wearer.bodyIndex = choices.index[CategoryCharacter];
        for (int c = CategoryEyes; c < kCategoryCount; ++c) wearer.Part(static_cast<PartCategory>(c)) = choices.index[c];
        FigureRecord record = DescribeFigure(gGame, wearer);
        record.name = name;
        record.date = date;
        std::string folder, error;
        ASSERT_TRUE(FiguresFolder(folder, error)) << error;
        ASSERT_TRUE(WriteSavedFigure(folder, SafeFileName(name), record, RgbaImage(), error)) << error;
    }
    static FigureChoices Choices(int body, std::initializer_list<int> parts) {
        FigureChoices f;
        f.index[CategoryCharacter] = body;
        int c = CategoryEyes;
        for (int p : parts) f.index[c++] = p;
        return f;
    }

    ScopedFakeInput input;
    std::string dir;
    std::unique_ptr<fixture::Catalogue> content;
    std::unique_ptr<fixture::ScopedChdir> cd;
    EditorSession session;
};

// An editor on the shipped content, entered with one local player in `mode`
// and the user's files in a scratch folder.
class ShippedEditorFixture : public ShippedFiguresTest {
protected:
    explicit ShippedEditorFixture(GameMode mode_ = ModeSingle) : mode(mode_) {}
    void SetUp() override {
        if (!EnsureToolkit()) GTEST_SKIP() << "no display";
        ASSERT_TRUE(LoadShipped());
        users = MakeTempDir();
        SetUserFilesRoot(users);
        gGame.sound.available = false;
        gGame.hooks = GameHooks();
        gGame.roster.assign(1, PlayerInfo());
        gGame.localPlayerIndex = 0;
        gGame.mode = mode;
        ASSERT_TRUE(EnterEditor(gGame, session));
        entered = true;
    }
    void TearDown() override {
        if (ZUX_Context().in2D) ZUX_Leave2D();
        gGame.mode = ModeSingle;  // leaving a served game would tell a network there is none
        if (entered) LeaveEditor(gGame, session);
        SetUserFilesRoot("");
        ShippedFiguresTest::TearDown();
    }

    GameMode mode;
    EditorSession session;
    std::string users;
    bool entered = false;
};

inline std::ostream& operator<<(std::ostream& out, const FigureChoices& f) {
    for (int c = 0; c < kCategoryCount; ++c) out << (c ? "," : "") << f.index[c];
    return out;
}
