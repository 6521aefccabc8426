// The logo's and the rules' image: its own pixels at scale 1, a larger rendering where the window is scaled.
#pragma once

#include <memory>
#include <vector>

#include <FL/Fl_Image.H>

#include "resources/pixels.h"

namespace ui {

// To whoever reads it (size, depth, pixels) it is the 1x image. Drawn where the window is scaled by
// more than 1, it draws the smallest rendering made for at least that scale (the largest beyond 3),
// squeezed to the same logical size, rather than enlarging its own pixels. Like Fl_RGB_Image it
// keeps the pointers to the pixels, which must outlive it.
class ArtImage : public Fl_RGB_Image {
public:
    ArtImage(const unsigned char* pixels, int width, int height, const resources::ScaledImage* larger, int count);
    using Fl_RGB_Image::draw;
    void draw(int x, int y, int w, int h, int cx, int cy) override;

private:
    struct Rendering {
        float scale;
        std::unique_ptr<Fl_RGB_Image> image;
    };
    std::vector<Rendering> larger_;
};

}  // namespace ui
