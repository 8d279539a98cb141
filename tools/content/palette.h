// Material helpers: a plain lit colour, a shiny one, a textured one.
#pragma once
#include "geom.h"

// A lit colour: ambient and diffuse from the colour, a soft highlight.
Material Colour(const std::string& name, double r, double g, double b, double shine = 0.25,
                double exponent = 24);
// The same with a texture multiplied in.
Material Textured(const std::string& name, const std::string& texture, double r = 1, double g = 1,
                  double b = 1, double shine = 0.2);
// Slightly self-lit, for whites of eyes and highlights that should not go grey.
Material Glowing(const std::string& name, double r, double g, double b, double glow);
