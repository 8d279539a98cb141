// Material helpers. The two scene lights add 1.0 of ambient between them and
// the front light gives full diffuse, so ambient + diffuse stays near 1.
#include "palette.h"

Material Colour(const std::string& name, double r, double g, double b, double shine, double exponent) {
    Material m;
    m.name = name;
    m.ambient = {float(0.42 * r), float(0.42 * g), float(0.42 * b), 1};
    m.diffuse = {float(0.62 * r), float(0.62 * g), float(0.62 * b), 1};
    m.specular = {float(shine), float(shine), float(shine), 1};
    m.emissive = {0, 0, 0, 1};
    m.shininess = float(exponent);
    return m;
}

Material Textured(const std::string& name, const std::string& texture, double r, double g, double b,
                  double shine) {
    Material m = Colour(name, r, g, b, shine);
    m.texture = texture;
    return m;
}

Material Glowing(const std::string& name, double r, double g, double b, double glow) {
    Material m = Colour(name, r, g, b, 0.6, 60);
    m.emissive = {float(glow * r), float(glow * g), float(glow * b), 1};
    return m;
}
