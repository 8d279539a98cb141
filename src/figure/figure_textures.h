// Where the exporter gets the textures' pictures: read back from GL (exactly
// what the program draws with), or loaded from the files beside the models
// (for exports without a display).
#pragma once
#include "figure/figure_export.h"
#include <functional>
#include <string>

TextureSource GlTextureSource();

// `modelPath` gives the file a model was loaded from; each texture is looked
// up beside it as the loader does (Ms3dTexturePath).
TextureSource FileTextureSource(std::function<std::string(const ModelResource&)> modelPath);

// An image file, decoded as the program decodes its textures, as RGBA, top
// row first, opaque as the program's textures are; false when it cannot be
// read or decoded.
bool LoadPicture(const std::string& path, RgbaImage& out);
