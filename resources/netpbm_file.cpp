// Reading the artwork's PPM and PAM files for the build tools; any fault ends the tool with a message.
#include "resources/netpbm_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace resources {
namespace {

// Set at the start of each read_netpbm call so that fail can name the tool. Only the pointer is
// kept, so the caller's string must outlive the read.
const char* tool_name = "";

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", tool_name, what.c_str());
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
    // The byte that ends a token is not consumed, which the pixel offset below depends on. At the
    // end of the data the token is empty, and the callers refuse that as a size, magic, key or
    // maxval.
    std::string token;
    while (pos < data.size() && data[pos] > ' ' && data[pos] != '#') token += static_cast<char>(data[pos++]);
    return token;
}

std::uint32_t to_size(const std::string& text, const char* what) {
    // At most five digits, so the value is 99999 or less: stoul cannot overflow and the result
    // fits 32 bits. Signs and spaces are refused too.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) {
        fail(std::string("bad ") + what + " '" + text + "'");
    }
    const unsigned long value = std::stoul(text);
    if (value == 0) fail(std::string(what) + " is 0");
    return static_cast<std::uint32_t>(value);
}

}  // namespace

Image read_netpbm(const std::string& path, const char* tool) {
    tool_name = tool;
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
        // Exactly one byte is skipped, because a sample may itself have the value of a space or a
        // line break.
        ++pos;  // the one white-space byte before the samples
    } else if (magic == "P7") {
        // Keys may come in any order, and a repeated one takes its last value. Unknown keys are
        // read with their value and ignored; missing ones leave 0 or an empty maxval for the
        // checks below to catch.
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
    // A file that ends right after its header leaves pos one past the end, so that is tested
    // before the unsigned subtraction can wrap. The match is exact: a 16 x 16 RGB image needs 768
    // bytes, and extra ones are refused.
    if (pos > data.size() || data.size() - pos != size) {
        fail(path + ": the pixel data does not match " + std::to_string(image.width) + " x " +
             std::to_string(image.height) + " x " + std::to_string(image.depth));
    }
    image.pixels.assign(data.begin() + static_cast<std::ptrdiff_t>(pos), data.end());
    return image;
}

}  // namespace resources
