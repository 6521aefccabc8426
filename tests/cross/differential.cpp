// The differential run: a fixed pseudo-random set of inputs and their texts, compared line for line between targets.
//
// brimlo-differential                 prints one line per case
// brimlo-differential --compare FILE  counts the lines that differ from FILE, another target's output
//
// The inputs come from splitmix64 and plain integer arithmetic only, so every
// target generates the very same cases; no standard distribution, whose
// output may differ between library builds, and no floating-point arithmetic.
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "calc/codecs.h"
#include "calc/format.h"
#include "calc/multiplier.h"
#include "calc/rates.h"
#include "calc/reading/codecs.h"
#include "calc/reading/reading.h"
#include "calc/tables.h"
#include "calc/units.h"

namespace {

// A million quantities in three units and a million selections; the free
// values (any floats through the rates' products, where an x87 unit would
// round twice about once in 2000 products) need fewer to show a fault.
constexpr long quantity_cases = 1'000'000;
constexpr long selection_cases = 1'000'000;
constexpr long free_value_cases = 250'000;
// Codecs at random rasters and frame rates: their integer rules and the one product per rate.
constexpr long codec_cases = 100'000;
// Frame rates typed as ratios (the one division of their rounding) and as decimals near the NTSC
// rates, with the rate a codec defined per frame-rate family looks its bytes up at.
constexpr long ratio_cases = 100'000;

class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    // 0 .. n-1; the slight bias of the modulo does not matter here.
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }

private:
    std::uint64_t state_;
};

float float_of(std::uint32_t bits) {
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::uint32_t bits_of(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

double double_of(std::uint64_t bits) {
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

std::string hex(std::uint64_t value, int digits) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%0*llx", digits, static_cast<unsigned long long>(value));
    return buffer;
}

// Float bits of every kind: any pattern (NaNs and infinities too), the
// magnitudes the prefixes cover, whole numbers like the table products, and
// the neighbours of the prefix powers, where the step changes.
std::uint32_t random_quantity_bits(SplitMix64& rng) {
    const std::uint32_t sign = rng.below(8) == 0 ? 0x80000000u : 0u;
    switch (rng.below(5)) {
    case 0: return static_cast<std::uint32_t>(rng.next());
    case 1: return sign | (117 + rng.below(138)) << 23 | rng.below(1u << 23);
    case 2: {
        // A whole number below 2^24 times 2^k, its float exact.
        const std::uint32_t whole = 1 + rng.below((1u << 24) - 1);
        const std::uint32_t biased = 150 + rng.below(100);
        std::uint32_t top = 23;
        while ((whole >> top) == 0) --top;
        return sign | (biased - 23 + top) << 23 | ((whole << (23 - top)) & 0x7fffffu);
    }
    case 3: {
        // Within 64 ulps of 1000^k or 1024^k.
        static const std::uint32_t powers[] = {0x447a0000u, 0x49742400u, 0x4e6e6b28u, 0x5368d4a5u, 0x58635fa9u,
                                               0x5d5e0b6bu, 0x44800000u, 0x49800000u, 0x4e800000u, 0x53800000u,
                                               0x58800000u, 0x5d800000u};
        return powers[rng.below(12)] + rng.below(129) - 64;
    }
    default: {
        // Exact eighths: quotients halfway between two hundredths.
        const std::uint32_t eighths = 1 + 2 * rng.below(1u << 22);
        std::uint32_t top = 23;
        while ((eighths >> top) == 0) --top;
        const std::uint32_t biased = 127 - 3 + top + 10 * rng.below(7);
        return sign | biased << 23 | ((eighths << (23 - top)) & 0x7fffffu);
    }
    }
}

// Rows in and out of a table: mostly valid, sometimes -1 (no selection), the
// first row past the end, or far outside.
int random_row(SplitMix64& rng, std::size_t size) {
    switch (rng.below(40)) {
    case 0: return -1;
    case 1: return static_cast<int>(size);
    case 2: {
        const auto far = static_cast<int>(rng.next() & 0x7fffffffu);
        return rng.below(2) == 0 ? far : -far;
    }
    default: return static_cast<int>(rng.below(static_cast<std::uint32_t>(size)));
    }
}

std::string digits(SplitMix64& rng, std::uint32_t count) {
    std::string out;
    for (std::uint32_t i = 0; i < count; ++i) out += static_cast<char>('0' + rng.below(10));
    return out;
}

// Multiplier texts: plain and long decimals, exponents from small to absurd,
// signs, white space and junk. Each draw is a statement of its own: the order
// in which the operands of + are evaluated is unspecified.
std::string random_multiplier(SplitMix64& rng) {
    std::string text;
    switch (rng.below(8)) {
    case 0: return std::to_string(static_cast<int>(rng.below(2000)) - 500);
    case 1:
        text = digits(rng, 1 + rng.below(3));
        text += '.';
        text += digits(rng, rng.below(4));
        return text;
    case 2: {
        // Up to 25 digits with a point anywhere, a sign and an exponent.
        const std::uint32_t sign = rng.below(8);
        text = sign < 2 ? "-" : sign == 2 ? "+" : "";
        std::string m = digits(rng, 1 + rng.below(25));
        m.insert(rng.below(static_cast<std::uint32_t>(m.size()) + 1), ".");
        text += m;
        const std::uint32_t exponent = rng.below(8);
        if (exponent < 4) {
            text += exponent < 2 ? "e" : "E";
            if (exponent % 2 == 0) text += '-';
            text += std::to_string(rng.below(60));
        }
        return text;
    }
    case 3:
        // A 16-digit integer times 10^1..22: the products a fast path might round twice.
        text = std::to_string(1000000000000000u + rng.next() % 8007199254740992u);
        text += 'e';
        text += std::to_string(1 + rng.below(22));
        return text;
    case 4: {
        // Near the ends of the double and float ranges, and beyond.
        static const char* const exponents[] = {"e38", "e39", "e-38", "e-45", "e-46", "e308", "e309", "e-324",
                                                "e-325", "e400", "e-400", "e2500000000", "e-2500000000",
                                                "e99999999999999999999", "e-99999999999999999999"};
        text = rng.below(3) == 0 ? "-" : "";
        text += digits(rng, 1);
        text += '.';
        text += digits(rng, rng.below(20));
        text += exponents[rng.below(15)];
        return text;
    }
    case 5:
        // Long mantissas: rounding decided far to the right.
        text = "0." + std::string(rng.below(40), '0');
        text += digits(rng, 20 + rng.below(60));
        text += 'e';
        text += std::to_string(rng.below(80));
        return text;
    default: {
        static const char alphabet[] = "0123456789..++--eeEE  \t,x;";
        for (std::uint32_t n = rng.below(13); n > 0; --n) text += alphabet[rng.below(sizeof alphabet - 1)];
        return text;
    }
    }
}

std::string escaped(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c >= ' ' && c <= '~' && c != '"' && c != '\\') out += c;
        else out += "\\x" + hex(static_cast<unsigned char>(c), 2);
    }
    return out + "\"";
}

calc::Units random_units(SplitMix64& rng) { return calc::units_from_row(static_cast<int>(rng.below(5)) - 1); }

// A free value: mostly a plausible positive float, sometimes any bits at all.
float random_value(SplitMix64& rng) {
    switch (rng.below(8)) {
    case 0: return float_of(static_cast<std::uint32_t>(rng.next()));
    case 1: return 0.0f;
    default: return float_of((100 + rng.below(80)) << 23 | rng.below(1u << 23));
    }
}

double random_seconds(SplitMix64& rng) {
    switch (rng.below(8)) {
    case 0: return double_of(rng.next());
    case 1: return 0.0;
    default: return double_of(static_cast<std::uint64_t>(1000 + rng.below(100)) << 52 | (rng.next() >> 12));
    }
}

std::string quantity_line(SplitMix64& rng) {
    const float q = float_of(random_quantity_bits(rng));
    return "q " + hex(bits_of(q), 8) + " " + calc::format_quantity(q, calc::Units::binary_bytes) + "|" +
           calc::format_quantity(q, calc::Units::decimal_bytes) + "|" + calc::format_quantity(q, calc::Units::bits);
}

std::string selection_line(SplitMix64& rng) {
    const calc::Selection s{random_row(rng, calc::frame_size_table.size()),
                            random_row(rng, calc::frame_rate_table.size()),
                            random_row(rng, calc::compression_table.size()),
                            random_row(rng, calc::sample_rate_table.size()),
                            random_row(rng, calc::bits_per_sample_table.size()),
                            random_row(rng, calc::channels_table.size()),
                            random_row(rng, calc::time_table.size())};
    const calc::Units units = random_units(rng);
    const std::string text = random_multiplier(rng);
    const calc::ResultTexts t = calc::result_texts(s, units, text);
    std::string line = "s";
    for (const int row : {s.frame_size, s.frame_rate, s.compression, s.sample_rate, s.bits_per_sample, s.channels,
                          s.time})
        line += " " + std::to_string(row);
    line += " u" + std::to_string(static_cast<int>(units)) + " " + escaped(text) + " " +
            hex(bits_of(calc::read_multiplier(text)), 8);
    return line + " " + t.video_rate + "|" + t.audio_rate + "|" + t.storage_total;
}

std::string free_value_line(SplitMix64& rng) {
    calc::Inputs in{};
    in.pixels = random_value(rng);
    in.frame_rate = random_value(rng);
    in.compression = random_value(rng);
    in.whole_stream = rng.below(4) == 0;
    in.sample_rate = random_value(rng);
    in.sample_bytes = random_value(rng);
    in.channels = random_value(rng);
    in.seconds = random_seconds(rng);
    const calc::Units units = random_units(rng);
    const float multiplier = random_value(rng);
    const calc::Quantities q = calc::compute_quantities(in, units, multiplier);
    const calc::ResultTexts t = calc::result_texts(q, units);
    return "f " + hex(bits_of(q.video_rate), 8) + " " + hex(bits_of(q.audio_rate), 8) + " " +
           hex(bits_of(q.storage_total), 8) + " " + t.video_rate + "|" + t.audio_rate + "|" + t.storage_total;
}

std::string codec_line(SplitMix64& rng) {
    const std::size_t index = rng.below(static_cast<std::uint32_t>(calc::codec_count()));
    const bool common = rng.below(2) == 0;
    const calc::Raster raster = common ? calc::Raster{720u + 160u * rng.below(21), 480u + 120u * rng.below(15)}
                                       : calc::Raster{1 + rng.below(65535), 1 + rng.below(65535)};
    // The rate's bits are drawn and printed as bits: an x87 unit quiets a signalling NaN that passes
    // through it as a float, and the input printed must not depend on that.
    std::uint32_t rate_bits = 0;
    switch (rng.below(4)) {
    case 0:
    case 1: rate_bits = bits_of(calc::frame_rate_table[rng.below(calc::frame_rate_table.size())].value); break;
    case 2: rate_bits = static_cast<std::uint32_t>(rng.next()); break;
    default: rate_bits = (100 + rng.below(80)) << 23 | rng.below(1u << 23); break;
    }
    const float frame_rate = float_of(rate_bits);
    const calc::CodecFigure figure = calc::codec_figure(calc::codec_at(index), raster, frame_rate);
    std::string line = "c " + std::to_string(index) + " " + std::to_string(raster.width) + "x" +
                       std::to_string(raster.height) + " " + hex(rate_bits, 8);
    if (!figure.defined) return line + " -";
    const float rate = calc::codec_video_rate(figure, frame_rate);
    return line + " " + std::to_string(figure.bytes) + " " + hex(bits_of(rate), 8) + " " +
           calc::format_quantity(rate, calc::Units::decimal_bytes);
}

std::string ratio_line(SplitMix64& rng) {
    std::string text;
    if (rng.below(2) == 0) {
        const std::uint64_t numerator = rng.next() >> rng.below(64);
        const std::uint32_t denominator = rng.below(3) == 0 ? 1001u : 1 + static_cast<std::uint32_t>(rng.next() >> 33);
        text = std::to_string(numerator) + "/" + std::to_string(denominator);
    } else {
        static const char* const heads[] = {"23.976", "29.97", "59.94", "23.97", "24", "25"};
        text = heads[rng.below(6)];
        for (std::uint32_t digits = rng.below(12); digits > 0; --digits) text += static_cast<char>('0' + rng.below(10));
    }
    const calc::Reading<calc::Choice> r = calc::read_input(calc::Input::frame_rate, text);
    if (!r.value) return "r " + text + " -";
    const float lookup = calc::codec_lookup_rate(r.value->row, text, r.value->value);
    return "r " + text + " " + std::to_string(r.value->row) + " " + hex(bits_of(r.value->value), 8) + " " +
           hex(bits_of(lookup), 8);
}

// Calls `emit` with every line, in a fixed order.
template <typename Emit>
void generate(Emit&& emit) {
    SplitMix64 quantities(0x51a7e5u);
    for (long i = 0; i < quantity_cases; ++i) emit(quantity_line(quantities));
    SplitMix64 selections(0x5e1ec7u);
    for (long i = 0; i < selection_cases; ++i) emit(selection_line(selections));
    SplitMix64 free_values(0xf4eeu);
    for (long i = 0; i < free_value_cases; ++i) emit(free_value_line(free_values));
    SplitMix64 codecs(0xc0decu);
    for (long i = 0; i < codec_cases; ++i) emit(codec_line(codecs));
    SplitMix64 ratios(0x24001001u);
    for (long i = 0; i < ratio_cases; ++i) emit(ratio_line(ratios));
}

// One line without its newline, read a block at a time: a call per byte is
// slow under an emulator.
bool read_line(std::FILE* in, std::string& line) {
    line.clear();
    char block[4096];
    while (std::fgets(block, sizeof block, in) != nullptr) {
        const std::size_t n = std::strlen(block);
        if (n > 0 && block[n - 1] == '\n') {
            line.append(block, n - 1);
            return true;
        }
        line.append(block, n);
    }
    return !line.empty();
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint32_t one = 1;
    unsigned char first_byte = 0;
    std::memcpy(&first_byte, &one, 1);
    std::fprintf(stderr, "target: %s-endian, %zu-bit pointers, FLT_EVAL_METHOD %d\n", first_byte == 1 ? "little" : "big",
                 sizeof(void*) * 8, static_cast<int>(FLT_EVAL_METHOD));

    if (argc == 1) {
        generate([](const std::string& line) {
            std::fputs(line.c_str(), stdout);
            std::fputc('\n', stdout);
        });
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc != 3 || std::strcmp(argv[1], "--compare") != 0) {
        std::fprintf(stderr, "usage: %s [--compare OTHER-TARGET-LINES]\n", argv[0]);
        return 2;
    }
    std::FILE* other = std::fopen(argv[2], "rb");
    if (other == nullptr) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return 2;
    }
    long lines = 0;
    long differences = 0;
    std::string expected;
    generate([&](const std::string& line) {
        ++lines;
        const bool have = read_line(other, expected);
        if (have && expected == line) return;
        if (++differences <= 10)
            std::printf("line %ld differs:\n  here:  %s\n  there: %s\n", lines, line.c_str(),
                        have ? expected.c_str() : "(no more lines)");
    });
    if (read_line(other, expected)) {
        ++differences;
        std::printf("the other target has more than %ld lines\n", lines);
    }
    std::fclose(other);
    std::printf("%ld differences in %ld lines\n", differences, lines);
    return differences == 0 ? 0 : 1;
}
