// The pictures of the default content: model textures and the three
// interface images.
#pragma once
#include "image.h"

Image StripeTexture(const Rgb& a, const Rgb& b, int stripes, bool diagonal);
Image CheckTexture(const Rgb& a, const Rgb& b, int cells);
Image DotTexture(const Rgb& ground, const Rgb& dot, int cells);
// Five-pointed stars scattered over a ground, tiling.
Image StarTexture(const Rgb& ground, const Rgb& star, int stars);
// Sparkling grains of sugar scattered over a ground, the same every run.
Image SugarTexture(const Rgb& ground, const Rgb& grain, int grains);
// A soft sky-and-floor picture with bright spots, for sphere-mapped metal.
Image ChromeTexture();

Image NoneImage();        // 128x96 red circle-slash on the part pickers' blue
Image MenuBackground();   // 512x512
Image ConnectingImage();  // 128x128 pinwheel, magenta (mask) corners
