// A small Netpbm reader for the tests, written apart from the build's own parsers.
#include "netpbm.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_art {

namespace {

// Returns the next word and leaves pos on the white space that ends it, not behind it; read_netpbm
// relies on that to find the pixels. At the end of the data it returns an empty string.
std::string token(const std::string& data, std::size_t& pos) {
    for (;;) {
        while (pos < data.size() && std::isspace(static_cast<unsigned char>(data[pos]))) ++pos;
        // A comment counts only where a word could start. pos stops on its newline, which the next
        // pass skips; without a newline it moves to the end, so the loop still finishes.
        if (pos < data.size() && data[pos] == '#') {
            pos = data.find('\n', pos);
            if (pos == std::string::npos) pos = data.size();
            continue;
        }
        break;
    }
    const std::size_t start = pos;
    while (pos < data.size() && !std::isspace(static_cast<unsigned char>(data[pos]))) ++pos;
    return data.substr(start, pos - start);
}

}  // namespace

Picture read_netpbm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    Picture picture;
    std::size_t pos = 0;
    const std::string magic = token(data, pos);
    // Kept as text, and empty if the header never gives it, so the final check rejects that case
    // too.
    std::string maxval;
    if (magic == "P6") {
        picture.width = std::stoi(token(data, pos));
        picture.height = std::stoi(token(data, pos));
        maxval = token(data, pos);
        // A P6 header has no depth field, since its pixels are RGB by definition.
        picture.depth = 3;
    } else if (magic == "P7") {
        // The fields may come in any order, and those not used here are read with their value and
        // dropped.
        for (std::string key = token(data, pos); key != "ENDHDR"; key = token(data, pos)) {
            // An empty key means the data ran out. Without this throw the loop would go on
            // forever, because token would keep returning an empty string.
            if (key.empty()) throw std::runtime_error(path + ": no ENDHDR");
            const std::string value = token(data, pos);
            if (key == "WIDTH") picture.width = std::stoi(value);
            if (key == "HEIGHT") picture.height = std::stoi(value);
            if (key == "DEPTH") picture.depth = std::stoi(value);
            if (key == "MAXVAL") maxval = value;
        }
    } else {
        throw std::runtime_error(path + ": not a P6 or P7 image");
    }
    // Skips exactly one byte, because the first pixel byte may itself have the value of a space or
    // newline.
    ++pos;  // the single white-space byte that ends the header
    const std::size_t size = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) *
                             static_cast<std::size_t>(picture.depth);
    // The pos test must come before the subtraction: when the header ends the file, pos is one
    // past the size and the unsigned difference would wrap. Both missing and surplus pixel bytes
    // are refused.
    if (maxval != "255" || pos > data.size() || data.size() - pos != size) {
        throw std::runtime_error(path + ": header and pixel data disagree");
    }
    picture.pixels.assign(data.begin() + static_cast<std::ptrdiff_t>(pos), data.end());
    return picture;
}

}  // namespace testing_art
