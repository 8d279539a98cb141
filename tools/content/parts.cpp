// The part catalogues in picker order; each category's entries are in a file
// of their own (eyes.cpp .. hats.cpp).
#include "part_helpers.h"

std::vector<CategoryRecipe> PartCategories() {
    return {Eyes(), Ears(), Noses(), Mouths(), Eyebrows(), Moustaches(), Feet(), Hats()};
}
