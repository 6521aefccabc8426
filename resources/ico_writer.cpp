// Build tool: writes Windows icon files (.ico) from the artwork, one uncompressed DIB with its mask per image.
// Usage: brimlo-ico-writer OUTPUT.ico INPUT.(ppm|pam)... The images keep the order of the inputs; an RGB
// image becomes 24 bits per pixel with an empty mask, an RGBA one 32 bits with its alpha, and its mask
// marks the pixels whose alpha is 0 (for the systems that read the mask alone).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "resources/netpbm_file.h"

namespace {

using resources::Bytes;
using resources::Image;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "brimlo-ico-writer: %s\n", what.c_str());
    std::exit(1);
}

void put_u16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
}

void put_u32(Bytes& out, std::uint32_t v) {
    put_u16(out, v & 0xffff);
    put_u16(out, v >> 16);
}

// Rows of a DIB are stored bottom-up, each padded to a multiple of 4 bytes.
std::uint32_t row_bytes(std::uint32_t bits) { return (bits + 31) / 32 * 4; }

// BITMAPINFOHEADER, the colour rows (BGR or BGRA) and the AND mask. The header's height counts
// both bitmaps, as icons have it.
Bytes dib_of(const Image& image) {
    const std::uint32_t bpp = image.depth * 8;
    const std::uint32_t colour_row = row_bytes(image.width * bpp);
    const std::uint32_t mask_row = row_bytes(image.width);
    Bytes dib;
    put_u32(dib, 40);
    put_u32(dib, image.width);
    put_u32(dib, image.height * 2);
    put_u16(dib, 1);    // planes
    put_u16(dib, bpp);
    put_u32(dib, 0);    // BI_RGB: uncompressed
    put_u32(dib, (colour_row + mask_row) * image.height);
    for (int i = 0; i < 4; ++i) put_u32(dib, 0);  // resolution, palette
    for (std::uint32_t y = image.height; y-- > 0;) {
        const std::size_t start = dib.size();
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const unsigned char* p = image.pixels.data() + (std::size_t{y} * image.width + x) * image.depth;
            dib.insert(dib.end(), {p[2], p[1], p[0]});
            if (image.depth == 4) dib.push_back(p[3]);
        }
        dib.resize(start + colour_row, 0);
    }
    // Each mask row is set where it lies in the DIB: no row of its own to copy in.
    for (std::uint32_t y = image.height; y-- > 0;) {
        const std::size_t start = dib.size();
        dib.resize(start + mask_row, 0);
        for (std::uint32_t x = 0; x < image.width && image.depth == 4; ++x) {
            const unsigned char alpha = image.pixels[(std::size_t{y} * image.width + x) * 4 + 3];
            unsigned char& bits = dib[start + x / 8];
            if (alpha == 0) bits = static_cast<unsigned char>(bits | (0x80 >> (x % 8)));
        }
    }
    return dib;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: brimlo-ico-writer OUTPUT.ico INPUT.(ppm|pam)...\n");
        return 2;
    }
    std::vector<Image> images;
    std::vector<Bytes> dibs;
    for (int i = 2; i < argc; ++i) {
        images.push_back(resources::read_netpbm(argv[i], "brimlo-ico-writer"));
        const Image& image = images.back();
        if (image.width > 256 || image.height > 256) fail(std::string(argv[i]) + ": an icon is at most 256 x 256");
        dibs.push_back(dib_of(image));
    }

    // ICONDIR, then one ICONDIRENTRY per image, then the images in the same order.
    Bytes ico;
    put_u16(ico, 0);
    put_u16(ico, 1);  // an icon, not a cursor
    put_u16(ico, static_cast<std::uint32_t>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        ico.push_back(static_cast<unsigned char>(images[i].width & 0xff));  // 256 is written as 0
        ico.push_back(static_cast<unsigned char>(images[i].height & 0xff));
        ico.push_back(0);  // no palette
        ico.push_back(0);
        put_u16(ico, 1);
        put_u16(ico, images[i].depth * 8);
        put_u32(ico, static_cast<std::uint32_t>(dibs[i].size()));
        put_u32(ico, offset);
        offset += static_cast<std::uint32_t>(dibs[i].size());
    }
    for (const Bytes& dib : dibs) ico.insert(ico.end(), dib.begin(), dib.end());

    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
    out.close();
    if (!out) fail(std::string("cannot write ") + argv[1]);
    return 0;
}
