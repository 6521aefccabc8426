// The logo's and the rules' image: its own pixels at scale 1, a larger rendering where the window is scaled.
#include "ui/art_image.h"

#include <FL/Fl_Graphics_Driver.H>
#include <FL/fl_draw.H>

namespace ui {

ArtImage::ArtImage(const unsigned char* pixels, int width, int height, const resources::ScaledImage* larger,
                   int count)
    : Fl_RGB_Image(pixels, width, height, 3, 0) {
    for (int i = 0; i < count; ++i) {
        auto image = std::make_unique<Fl_RGB_Image>(larger[i].pixels, larger[i].width, larger[i].height, 3, 0);
        // Drawn at this image's size: the toolkit then maps its pixels to the display's one for one.
        image->scale(width, height, 0, 1);
        larger_.push_back({larger[i].scale, std::move(image)});
    }
}

void ArtImage::draw(int x, int y, int w, int h, int cx, int cy) {
    // A scale a hair above a rendering's (1.4999 from a DPI of 143.99) still takes that rendering.
    constexpr float slack = 0.01f;
    const float scale = fl_graphics_driver->scale();
    if (scale <= 1.0f + slack || larger_.empty()) {
        Fl_RGB_Image::draw(x, y, w, h, cx, cy);
        return;
    }
    const Rendering* chosen = &larger_.back();
    for (const Rendering& rendering : larger_)
        if (rendering.scale + slack >= scale) {
            chosen = &rendering;
            break;
        }
    chosen->image->draw(x, y, w, h, cx, cy);
}

}  // namespace ui
