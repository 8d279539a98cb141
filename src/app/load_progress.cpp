// The loading screen: the menu background, dimmed, with a bar and its text;
// and the start's load, which goes on in the frame waits.
#include "app/load_progress.h"
#include "app/dialogs.h"
#include "game/catalogue.h"
#include "game/game_data.h"
#include "platform/input_seam.h"
#include "platform/phase_times.h"
#include "platform/quit_request.h"
#include "gui/zux_context.h"
#include "gui/zux_core.h"
#include <allegro.h>
#include <algorithm>

namespace {

constexpr int64_t kQuietMs = 500;
// No frame is to come more than kFrameMs after the last. The loader reports
// every entry and every section of the extras it looks at; the next report
// is taken to be as far off as the last one was, and at least kLeadMs (most
// entries take a few milliseconds, a body about twenty). A frame is drawn
// when waiting for the next report would leave the last one too old.
constexpr int64_t kFrameMs = 100;
constexpr int64_t kLeadMs = 20;
constexpr int kBarWidth = 400;
constexpr int kBarHeight = 18;

}  // namespace

std::string LoadProgressText(const char* what, int done, int total) {
    std::string text = std::string("Loading ") + (what ? what : "") + " " + std::to_string(done);
    if (total >= 1) text += "/" + std::to_string(total);
    return text;
}

float LoadProgressFraction(int done, int total) {
    if (total < 1 || done <= 0) return 0.0f;
    return done >= total ? 1.0f : static_cast<float>(done) / static_cast<float>(total);
}

LoadProgressScreen::LoadProgressScreen(GameData& game) : game_(game), start_(ZUX_NowMs()), lastReport_(start_) {
    game_.hooks.loadProgress = [this](const char* what, int done, int total) { Update(what, done, total); };
}

LoadProgressScreen::~LoadProgressScreen() { game_.hooks.loadProgress = nullptr; }

bool LoadProgressScreen::Update(const char* what, int done, int total) {
    const int64_t now = ZUX_NowMs();
    const int64_t nextReportIn = std::max(now - lastReport_, kLeadMs);
    lastReport_ = now;
    if (now - start_ < kQuietMs) return false;
    if (lastDraw_ >= 0 && now - lastDraw_ + nextReportIn <= kFrameMs) return false;
    lastDraw_ = now;

    // Reload Data runs inside an editor frame, already in 2D: it gets 2D back.
    const bool was2D = ZUX_Context().in2D;
    ZUX_BeginFrame();
    DrawMenuBackground(true);
    const int x = (ZUX_ScreenWidth() - kBarWidth) / 2;
    const int y = ZUX_ScreenHeight() / 2;
    const int filled = static_cast<int>(LoadProgressFraction(done, total) * (kBarWidth - 4));
    ZUX_DrawBevelBox(x, y, x + kBarWidth, y + kBarHeight, ColourDark, ColourLight, ColourFace, 255);
    if (filled > 0) ZUX_DrawRect(x + 2, y + 2, x + 2 + filled, y + kBarHeight - 2, ColourYellow, true, 255);
    ZUX_Print(x, y - ZUX_TextHeight() - 4, ColourWhite, "%s", LoadProgressText(what, done, total).c_str());
    ZUX_EndFrame();
    if (was2D) ZUX_Enter2D();
    return true;
}

BackgroundContentLoad::BackgroundContentLoad(GameData& game)
    : game_(game), load_(std::make_unique<CatalogueLoad>(game)) {}

BackgroundContentLoad::~BackgroundContentLoad() {
    if (inFrameWaits_) ZUX_SetFrameWaitWork(nullptr);
}

bool BackgroundContentLoad::Start() {
    load_->Step();
    if (!load_->ImagesLoaded()) return false;
    ZUX_SetFrameWaitWork([this] { return Piece(); });
    inFrameWaits_ = true;
    return true;
}

bool BackgroundContentLoad::Piece() {
    if (load_->Step()) return true;
    inFrameWaits_ = false;
    Ended();
    return false;
}

bool BackgroundContentLoad::Finish() {
    if (!load_->Finished()) {
        if (inFrameWaits_) ZUX_SetFrameWaitWork(nullptr);
        inFrameWaits_ = false;
        LoadProgressScreen progress(game_);
        while (load_->Step()) {
        }
        Ended();
    }
    return !load_->Failed();
}

bool BackgroundContentLoad::Finished() const { return load_->Finished(); }
bool BackgroundContentLoad::Failed() const { return load_->Failed(); }

void BackgroundContentLoad::Ended() {
    MarkPhase(load_->Failed() ? "content failed" : "content ready");
    WritePhaseTimes();
    if (load_->Failed() && !ZUX_QuitRequested()) {
        ZUX_RequestQuit();
        askedToQuit_ = true;
    }
}
