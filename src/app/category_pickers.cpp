// Filling the picker bars from the catalogues, by the category table.
#include "app/category_pickers.h"
#include "game/categories.h"
#include "gui/zux_core.h"
#include <allegro.h>

void CategoryPickers::Fill(GameData& game) { Fill(game, ZUX_TextHeight() + 48); }

void CategoryPickers::Fill(GameData& game, int top) {
    // Clearing comes before the loop because a category with an empty catalogue returns before
    // Setup and would otherwise keep its old entries.
    Clear();
    for (int c = 0; c < kCategoryCount; ++c) {
        const CategoryInfo& info = CategoryOf(static_cast<PartCategory>(c));
        VisitCatalogue(game, info.category, [&](auto& records) {
            // Leaves only this visit, so the loop goes on to the next category; not even the none
            // entry is added here.
            if (records.empty()) return;
            PickerBar& picker = bars[c];
            picker.Setup(ZUX_ScreenHeight() - 1, top, info.thumbHeight);
            picker.SetBackground(makecol(info.backgroundRed, info.backgroundGreen, info.backgroundBlue));
            // Goes in ahead of the catalogue, so record 0 becomes entry 1, the shift that
            // MarkChoices adds back.
            if (info.noneCaption) picker.Add(game.noneImage, info.noneCaption);
            for (const auto& record : records) picker.Add(record.thumbnail, record.name);
        });
    }
}

void CategoryPickers::Clear() {
    for (PickerBar& picker : bars) picker.Clear();
}

PickerBar* CategoryPickers::Find(int category) {
    if (category < 0 || category >= kCategoryCount) return nullptr;
    return &bars[category];
}

void CategoryPickers::MarkChoices(const PlayerInfo& player) {
    // The body's index is used unshifted, while a part index of 2 marks entry 3 and -1 marks entry
    // 0.
    bars[CategoryCharacter].current = player.bodyIndex;
    for (int c = CategoryEyes; c < kCategoryCount; ++c)
        bars[c].current = player.Part(static_cast<PartCategory>(c)) + 1;  // entry 0 is none
}
