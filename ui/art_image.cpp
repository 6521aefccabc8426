// The logo's and the rules' image: its own pixels at scale 1, a larger rendering where the window is scaled.
#include "ui/art_image.h"

#include <FL/Fl_Graphics_Driver.H>
#include <FL/Fl_Window.H>
#include <FL/fl_config.h>
#include <FL/fl_draw.H>
#ifdef FLTK_USE_WAYLAND
#include <FL/platform.H>
#endif

namespace ui {

namespace {

// Device pixels per unit of the drawing. On Wayland the toolkit's own scale is times the output's,
// since it draws into a buffer that many times larger.
float drawing_scale() {
    float scale = fl_graphics_driver->scale();
#ifdef FLTK_USE_WAYLAND
    if (fl_wl_display() != nullptr && Fl_Window::current() != nullptr)
        scale *= static_cast<float>(fl_wl_buffer_scale(Fl_Window::current()));
#endif
    return scale;
}

}  // namespace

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
    const float scale = drawing_scale();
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
    // The toolkit's Cairo drawing (X11 beside Wayland) keeps an image's pattern between draws, with
    // the edge padding that a draw covering more device rows than the image has turned on. The rules
    // share one image and cover one or two rows by where they lie at 1.5: a rule drawn after a padded
    // one would paint its edge over the whole window. A fresh pattern for each draw has no padding
    // left over; the copies are small, and drawn only when the window is.
    chosen->image->uncache();
    chosen->image->draw(x, y, w, h, cx, cy);
}

}  // namespace ui
