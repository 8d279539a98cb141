// Every model the loaded catalogues hold, for the tests and benchmarks that
// compile or draw them all alike, and the reference lists for all of them.
#pragma once
#include "game/game_data.h"
#include "support/reference_lists.h"
#include <vector>

inline std::vector<ModelResource*> AllModels(GameData& game) {
    std::vector<ModelResource*> out;
    for (CharacterInfo& c : game.characters) out.push_back(&c.model);
    for (auto* paired : {&game.eyes, &game.ears, &game.eyebrows, &game.feet})
        for (PairedPartInfo& p : *paired) {
            out.push_back(&p.leftModel);
            out.push_back(&p.rightModel);
        }
    for (auto* single : {&game.noses, &game.mouths, &game.moustaches})
        for (PartInfo& p : *single) out.push_back(&p.model);
    for (HatInfo& h : game.hats) out.push_back(&h.model);
    return out;
}

// The catalogues' models with a second, reference-compiled block of lists
// each: Use(true) points every model at its reference block (the model
// itself, every corner on its own, at every size: far models go unused),
// Use(false) back at its own, with its far model unless farModels is false.
// The destructor deletes the reference blocks.
class ReferenceListSet {
public:
    explicit ReferenceListSet(GameData& game) {
        for (ModelResource* r : AllModels(game))
            if (r->loaded && r->hasLists)
                entries.push_back({r, r->listBase, CompileReferenceLists(*r), r->farList});
    }
    ~ReferenceListSet() {
        Use(false);
        for (const Entry& e : entries)
            if (e.reference) glDeleteLists(e.reference, e.model->ListCount());
    }
    ReferenceListSet(const ReferenceListSet&) = delete;
    ReferenceListSet& operator=(const ReferenceListSet&) = delete;
    void Use(bool reference, bool farModels = true) {
        for (const Entry& e : entries) {
            if (e.reference) SwapListBase(*e.model, reference ? e.reference : e.own);
            e.model->farList = reference || !farModels ? 0 : e.far;
        }
    }
    size_t size() const { return entries.size(); }

private:
    struct Entry {
        ModelResource* model;
        GLuint own, reference, far;
    };
    std::vector<Entry> entries;
};
