// The category table.
#include "game/categories.h"

namespace {

constexpr int kPartThumb = 96;
constexpr int kBodyThumb = 128;

// FindCategory uses the category number as an index into these rows, so they must stay in the
// order of the PartCategory values; a swapped pair would hand each category the other's files and
// texts. The array size is fixed, so a left-out row still compiles and leaves a last entry with
// null strings. The text of a section pattern before its '%' also serves as the key in saved
// figures, so changing it stops older figures from being read.
const CategoryInfo kCategories[kCategoryCount] = {
    {CategoryCharacter, RecordKind::Character, "data\\characters.ini", "characters.ini",
     "character%d", "data\\characters\\", "data\\sounds\\character.wav", nullptr, "characters", "character",
     kBodyThumb, 151, 151, 151},
    {CategoryEyes, RecordKind::Paired, "data\\eyes.ini", "eyes.ini", "eyes%d", "data\\eyes\\",
     "data\\sounds\\eyes.wav", "No eyes", "eyes", "eyes", kPartThumb, 51, 127, 178},
    {CategoryEars, RecordKind::Paired, "data\\ears.ini", "ears.ini", "ears%d", "data\\ears\\",
     "data\\sounds\\ears.wav", "No ears", "ears", "ears", kPartThumb, 51, 127, 178},
    {CategoryNose, RecordKind::Single, "data\\noses.ini", "noses.ini", "nose%d", "data\\noses\\",
     "data\\sounds\\nose.wav", "No nose", "noses", "nose", kPartThumb, 51, 127, 178},
    {CategoryMouth, RecordKind::Single, "data\\mouths.ini", "mouths.ini", "mouth%d",
     "data\\mouths\\", "data\\sounds\\mouth.wav", "No mouth", "mouths", "mouth", kPartThumb, 51, 127, 178},
    {CategoryEyebrows, RecordKind::Paired, "data\\eyebrows.ini", "eyebrows.ini", "eyebrows%d",
     "data\\eyebrows\\", "data\\sounds\\eyebrows.wav", "No eyebrows", "eyebrows", "eyebrows", kPartThumb, 51,
     127, 178},
    {CategoryMoustache, RecordKind::Single, "data\\moustaches.ini", "moustaches.ini",
     "moustache%d", "data\\moustaches\\", "data\\sounds\\moustache.wav", "No moustache",
     "moustaches", "moustache", kPartThumb, 51, 127, 178},
    {CategoryFeet, RecordKind::Paired, "data\\feet.ini", "feet.ini", "feet%d", "data\\feet\\",
     "data\\sounds\\feet.wav", "No feet", "feet", "feet", kPartThumb, 51, 127, 178},
    {CategoryHat, RecordKind::Hat, "data\\hats.ini", "hats.ini", "hat%d", "data\\hats\\",
     "data\\sounds\\hat.wav", "No hat", "hats", "hat", kPartThumb, 51, 127, 178},
};

}  // namespace

// Takes a plain int so that a number can be tested before it is trusted as a category: 8 gives the
// hat row, 9 and -1 give null.
const CategoryInfo* FindCategory(int category) {
    if (category < 0 || category >= kCategoryCount) return nullptr;
    return &kCategories[category];
}

// An out-of-range category falls back to the character row, so the reference is always valid; code
// that must notice a bad category has to call FindCategory.
const CategoryInfo& CategoryOf(PartCategory category) {
    const CategoryInfo* info = FindCategory(category);
    return info ? *info : kCategories[CategoryCharacter];
}
