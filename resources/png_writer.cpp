// Build tool: writes a binary PPM (P6) or PAM (P7) image as an 8-bit RGB or RGBA PNG.
// Usage: brimlo-png-writer INPUT OUTPUT. The PNG holds only IHDR, one IDAT and IEND,
// filtered and compressed the way that packs smallest, so the same image always gives the same bytes.
#include <zlib.h>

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
    std::fprintf(stderr, "brimlo-png-writer: %s\n", what.c_str());
    std::exit(1);
}

// Picks the neighbour closest to a + b - c, ties going to a, then b. For 100, 110 and 105 the
// estimate is 105, the distances are 5, 5 and 0, and c is chosen. The sums need int, since they
// can leave the range of a byte.
unsigned char paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<unsigned char>(a);
    return static_cast<unsigned char>(pb <= pc ? b : c);
}

// The prediction of one byte by a row filter, from the bytes to its left, above and above-left.
int predicted(unsigned char type, int left, int above, int corner) {
    switch (type) {
        case 1: return left;
        case 2: return above;
        case 3: return (left + above) / 2;
        case 4: return paeth(left, above, corner);
        default: return 0;
    }
}

constexpr unsigned char adaptive = 5;  // each row by its own filter, not one filter for every row

// The rows filtered by `type` for all of them, or with `adaptive` each by the filter whose output has
// the smallest sum of absolute (signed) bytes, the usual choice. Filters affect only the size, never
// the decoded pixels.
Bytes filter_rows(const Image& image, unsigned char type) {
    const std::size_t bpp = image.depth;
    const std::size_t stride = std::size_t{image.width} * bpp;
    const Bytes zero_row(stride, 0);
    Bytes out;
    out.reserve((stride + 1) * image.height);
    Bytes candidate(stride);
    Bytes best(stride);
    for (std::size_t y = 0; y < image.height; ++y) {
        const unsigned char* row = image.pixels.data() + y * stride;
        const unsigned char* up = y == 0 ? zero_row.data() : row - stride;
        unsigned char best_type = 0;
        unsigned long best_cost = ~0UL;
        const unsigned char first = type == adaptive ? 0 : type;
        const unsigned char last = type == adaptive ? 4 : type;
        for (unsigned char t = first; t <= last; ++t) {
            unsigned long cost = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                const int left = i >= bpp ? row[i - bpp] : 0;
                const int corner = i >= bpp ? up[i - bpp] : 0;
                const auto value = static_cast<unsigned char>((row[i] - predicted(t, left, up[i], corner)) & 0xff);
                candidate[i] = value;
                cost += static_cast<unsigned long>(value < 128 ? value : 256 - value);
            }
            if (cost < best_cost) {
                best_cost = cost;
                best_type = t;
                best.swap(candidate);
            }
        }
        out.push_back(best_type);
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

Bytes deflated(const Bytes& raw) {
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
        fail("zlib could not compress the image");
    }
    packed.resize(packed_size);
    return packed;
}

// Most significant byte first, as PNG stores its integers.
void put_u32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>((v >> shift) & 0xff));
}

void put_chunk(Bytes& out, const char type[5], const Bytes& body) {
    put_u32(out, static_cast<std::uint32_t>(body.size()));
    // Taken after the length is written: the checksum covers the type and the body but not the
    // length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put_u32(out, static_cast<std::uint32_t>(crc));
}

Bytes encode_png(const Image& image) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

    Bytes header;
    put_u32(header, image.width);
    put_u32(header, image.height);
    header.push_back(8);                              // bits per sample
    header.push_back(image.depth == 4 ? 6 : 2);       // colour type: RGBA or RGB
    header.push_back(0);                              // deflate
    header.push_back(0);                              // adaptive filtering
    header.push_back(0);                              // no interlace
    put_chunk(out, "IHDR", header);

    // The smallest of the six ways to filter: flat artwork often packs best unfiltered. The first
    // of equal sizes wins, so the same image still gives the same bytes.
    Bytes packed;
    for (unsigned char type = 0; type <= adaptive; ++type) {
        Bytes candidate = deflated(filter_rows(image, type));
        if (packed.empty() || candidate.size() < packed.size()) packed.swap(candidate);
    }
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: brimlo-png-writer INPUT.(ppm|pam) OUTPUT.png\n");
        return 2;
    }
    // read_netpbm and encode_png end the process on a fault, so an existing output file is not
    // truncated until the new image is complete.
    const Bytes png = encode_png(resources::read_netpbm(argv[1], "brimlo-png-writer"));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the stream, so a late write error is seen by the check that follows.
    out.close();
    if (!out) fail(std::string("cannot write ") + argv[2]);
    return 0;
}
