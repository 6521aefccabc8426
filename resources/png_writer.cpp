// Build tool: writes a binary PPM (P6) or PAM (P7) image as an 8-bit RGB or RGBA PNG.
// Usage: brimlo-png-writer INPUT OUTPUT. The PNG holds only IHDR, one IDAT and IEND,
// compressed at a fixed zlib level, so the same image always gives the same bytes.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 0;
    Bytes pixels;
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "brimlo-png-writer: %s\n", what.c_str());
    std::exit(1);
}

// Netpbm header tokens: white space separates them, '#' starts a comment to the end of the line.
std::string next_token(const Bytes& data, std::size_t& pos) {
    while (pos < data.size()) {
        if (data[pos] == '#') {
            while (pos < data.size() && data[pos] != '\n') ++pos;
        } else if (data[pos] == ' ' || data[pos] == '\t' || data[pos] == '\r' || data[pos] == '\n') {
            ++pos;
        } else {
            break;
        }
    }
    std::string token;
    while (pos < data.size() && data[pos] > ' ' && data[pos] != '#') token += static_cast<char>(data[pos++]);
    return token;
}

std::uint32_t to_size(const std::string& text, const char* what) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) {
        fail(std::string("bad ") + what + " '" + text + "'");
    }
    const unsigned long value = std::stoul(text);
    if (value == 0) fail(std::string(what) + " is 0");
    return static_cast<std::uint32_t>(value);
}

Image read_image(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read " + path);
    const Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    Image image;
    std::size_t pos = 0;
    const std::string magic = next_token(data, pos);
    std::string maxval;
    if (magic == "P6") {
        image.width = to_size(next_token(data, pos), "width");
        image.height = to_size(next_token(data, pos), "height");
        maxval = next_token(data, pos);
        image.depth = 3;
        ++pos;  // the one white-space byte before the samples
    } else if (magic == "P7") {
        for (std::string key = next_token(data, pos); key != "ENDHDR"; key = next_token(data, pos)) {
            if (key.empty()) fail(path + ": PAM header without ENDHDR");
            const std::string value = next_token(data, pos);
            if (key == "WIDTH") image.width = to_size(value, "width");
            if (key == "HEIGHT") image.height = to_size(value, "height");
            if (key == "DEPTH") image.depth = to_size(value, "depth");
            if (key == "MAXVAL") maxval = value;
        }
        ++pos;  // the newline after ENDHDR
    } else {
        fail(path + ": neither a binary PPM (P6) nor a PAM (P7) image");
    }
    if (maxval != "255") fail(path + ": samples must be 8-bit (MAXVAL 255)");
    if (image.width == 0 || image.height == 0 || (image.depth != 3 && image.depth != 4)) {
        fail(path + ": needs a width, a height and a depth of 3 (RGB) or 4 (RGBA)");
    }
    const std::size_t size = std::size_t{image.width} * image.height * image.depth;
    if (pos > data.size() || data.size() - pos != size) {
        fail(path + ": the pixel data does not match " + std::to_string(image.width) + " x " +
             std::to_string(image.height) + " x " + std::to_string(image.depth));
    }
    image.pixels.assign(data.begin() + static_cast<std::ptrdiff_t>(pos), data.end());
    return image;
}

unsigned char paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<unsigned char>(a);
    return static_cast<unsigned char>(pb <= pc ? b : c);
}

// Each row gets the filter whose output has the smallest sum of absolute (signed) bytes,
// the usual choice; it only affects the size, never the decoded pixels.
Bytes filter_rows(const Image& image) {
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
        for (unsigned char type = 0; type < 5; ++type) {
            unsigned long cost = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                const int left = i >= bpp ? row[i - bpp] : 0;
                const int above = up[i];
                const int corner = i >= bpp ? up[i - bpp] : 0;
                int predicted = 0;
                switch (type) {
                    case 1: predicted = left; break;
                    case 2: predicted = above; break;
                    case 3: predicted = (left + above) / 2; break;
                    case 4: predicted = paeth(left, above, corner); break;
                    default: break;
                }
                const auto value = static_cast<unsigned char>((row[i] - predicted) & 0xff);
                candidate[i] = value;
                cost += static_cast<unsigned long>(value < 128 ? value : 256 - value);
            }
            if (cost < best_cost) {
                best_cost = cost;
                best_type = type;
                best.swap(candidate);
            }
        }
        out.push_back(best_type);
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

void put_u32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>((v >> shift) & 0xff));
}

void put_chunk(Bytes& out, const char type[5], const Bytes& body) {
    put_u32(out, static_cast<std::uint32_t>(body.size()));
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

    const Bytes raw = filter_rows(image);
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) {
        fail("zlib could not compress the image");
    }
    packed.resize(packed_size);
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
    const Bytes png = encode_png(read_image(argv[1]));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (!out) fail(std::string("cannot write ") + argv[2]);
    return 0;
}
