// IEEE arithmetic in integers: special values bit for bit, random operands against the exact reference and an IEEE unit.
#include "calc/exact/ieee.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "exact_decimal.h"

namespace {

std::uint64_t bits(double d) {
    std::uint64_t b = 0;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

std::uint32_t bits(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

double dbl(std::uint64_t b) {
    double d = 0;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr std::uint64_t nan_bits = 0x7ff8000000000000u;
constexpr std::uint64_t min_subnormal = 1;  // 2^-1074
constexpr std::uint64_t max_finite = 0x7fefffffffffffffu;

enum class Op { multiply, add, divide };

struct Case {
    Op op;
    std::uint64_t a;
    std::uint64_t b;
    std::uint64_t result;
};

// The operations as the calculation calls them (on the unit where it rounds once), and always in integers.
struct Implementation {
    const char* name;
    double (*multiply)(double, double);
    double (*add)(double, double);
    double (*divide)(double, double);
    float (*to_float)(double);
};
const Implementation implementations[] = {
    {"as called", calc::ieee::multiply, calc::ieee::add, calc::ieee::divide, calc::ieee::to_float},
    {"integer", calc::ieee::integer::multiply, calc::ieee::integer::add, calc::ieee::integer::divide,
     calc::ieee::integer::to_float},
};

double apply(const Implementation& with, Op op, double a, double b) {
    switch (op) {
    case Op::multiply: return with.multiply(a, b);
    case Op::add: return with.add(a, b);
    case Op::divide: break;
    }
    return with.divide(a, b);
}

TEST(Ieee, SpecialValuesBitForBit) {
    const std::uint64_t one = bits(1.0), two = bits(2.0), three = bits(3.0), minus_one = bits(-1.0);
    const std::uint64_t zero = 0, minus_zero = bits(-0.0), infinity = bits(inf), minus_infinity = bits(-inf);
    const std::uint64_t x86_nan = 0xfff8000000000000u, payload_nan = 0x7ff0000000001234u;
    const Case cases[] = {
        // Every NaN result is the one quiet NaN with a clear sign.
        {Op::multiply, zero, infinity, nan_bits},
        {Op::multiply, minus_infinity, minus_zero, nan_bits},
        {Op::multiply, x86_nan, one, nan_bits},
        {Op::add, infinity, minus_infinity, nan_bits},
        {Op::add, payload_nan, one, nan_bits},
        {Op::divide, zero, zero, nan_bits},
        {Op::divide, infinity, minus_infinity, nan_bits},
        {Op::divide, one, x86_nan, nan_bits},
        // Infinities and signed zeros.
        {Op::multiply, infinity, minus_one, minus_infinity},
        {Op::multiply, minus_zero, three, minus_zero},
        {Op::multiply, minus_zero, minus_one, zero},
        {Op::add, minus_zero, minus_zero, minus_zero},
        {Op::add, minus_zero, zero, zero},
        {Op::add, one, minus_one, zero},
        {Op::add, minus_infinity, max_finite, minus_infinity},
        {Op::divide, minus_one, zero, minus_infinity},
        {Op::divide, one, minus_infinity, minus_zero},
        {Op::divide, minus_zero, three, minus_zero},
        // Overflow to infinity, underflow to subnormals and to zero.
        {Op::multiply, max_finite, two, infinity},
        {Op::add, max_finite, max_finite, infinity},
        {Op::divide, max_finite, bits(0.5), infinity},
        {Op::multiply, bits(0x1p-1000), bits(0x1p-74), min_subnormal},
        {Op::multiply, bits(0x1p-1000), bits(0x1p-75), zero},           // exactly half the smallest: to even, 0
        {Op::multiply, bits(0x1.8p-1000), bits(0x1p-75), min_subnormal},  // above half
        {Op::divide, min_subnormal, two, zero},
        {Op::divide, bits(3 * 0x1p-1074), two, 2},                     // 1.5 units: to even, 2
        {Op::add, min_subnormal, min_subnormal, 2},
        {Op::divide, bits(0x1p-1022), two, 0x0008000000000000u},       // the smallest normal halved
        // Ties to even, and sticky bits far below the last place.
        {Op::add, one, bits(0x1p-53), one},
        {Op::add, bits(0x1.0000000000001p0), bits(0x1p-53), bits(0x1.0000000000002p0)},
        {Op::add, one, bits(0x1.0000000000001p-53), bits(0x1.0000000000001p0)},
        {Op::add, one, bits(-0x1p-54), one},
        {Op::add, one, bits(-0x1.0000000000001p-54), bits(0x1.fffffffffffffp-1)},
        {Op::add, one, bits(-0x1p-300), one},
        {Op::multiply, bits(0x1.0000000000001p0), bits(0x1.8p0), bits(0x1.8000000000002p0)},  // 1.5 + 1.5*2^-52
        {Op::divide, one, three, bits(1.0 / 3.0)},
        {Op::divide, bits(2e18), bits(1e18), two},
    };
    for (const Implementation& with : implementations) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << with.name << std::hex << ": op " << static_cast<int>(c.op) << ", a "
                                            << c.a << ", b " << c.b);
            EXPECT_EQ(bits(apply(with, c.op, dbl(c.a), dbl(c.b))), c.result) << std::hex << "expected " << c.result;
        }
    }
}

TEST(Ieee, ToFloatRoundsOnceToNearestEven) {
    struct Store {
        double value;
        std::uint32_t result;
    };
    const Store cases[] = {
        {1.0, 0x3f800000u},
        {0x1.000001p0, 0x3f800000u},                  // halfway: to even
        {0x1.000003p0, 0x3f800002u},                  // halfway: to even, up
        {0x1.0000010000001p0, 0x3f800001u},           // above half
        {0x1.fffffefffffffp127, 0x7f7fffffu},         // below half an ulp past the largest float
        {0x1.ffffffp127, 0x7f800000u},                // halfway past the largest: infinity
        {-0x1p-150, 0x80000000u},                     // half the smallest subnormal: to even, -0
        {0x1.0000000000001p-150, 0x00000001u},
        {0x1.8p-149, 0x00000002u},                    // 1.5 units: to even
        {0x1.fffffep-127, 0x00800000u},               // rounds up into the normals
        {-inf, 0xff800000u},
        {dbl(0xfff8000000000000u), 0x7fc00000u},      // any NaN: the one quiet NaN
        {dbl(0x7ff0000000000001u), 0x7fc00000u},
    };
    for (const Implementation& with : implementations) {
        for (const Store& c : cases) {
            SCOPED_TRACE(testing::Message() << with.name << ": " << std::hexfloat << c.value);
            EXPECT_EQ(bits(with.to_float(c.value)), c.result);
        }
    }
}

TEST(Ieee, FromPartsRoundsTheStickyBit) {
    EXPECT_EQ(bits(calc::ieee::from_parts(false, 3, 0, false)), bits(3.0));
    EXPECT_EQ(bits(calc::ieee::from_parts(true, 0, 5, false)), bits(-0.0));
    // 2^54 + 2 is halfway between two doubles: to even, unless a sticky bit says it is above.
    EXPECT_EQ(bits(calc::ieee::from_parts(false, (std::uint64_t{1} << 54) + 2, 0, false)), bits(0x1p54));
    EXPECT_EQ(bits(calc::ieee::from_parts(false, (std::uint64_t{1} << 54) + 2, 0, true)), bits(0x1.0000000000001p54));
    EXPECT_EQ(bits(calc::ieee::from_parts(false, 1, 1024, false)), bits(inf));
    EXPECT_EQ(bits(calc::ieee::from_parts(false, std::uint64_t{1} << 63, -1138, true)), min_subnormal);
}

// Random operands of every size, through both implementations: against the
// exact reference (integers only, so on every target), and against the unit itself where it is an
// IEEE double unit (everywhere but x87).
TEST(Ieee, RandomOperandsMatchTheReferenceAndAnIeeeUnit) {
    std::mt19937_64 rng(0x1eee754u);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<std::uint64_t> fraction(0, (std::uint64_t{1} << 52) - 1);
    std::uniform_int_distribution<std::uint64_t> moderate(1023 - 80, 1023 + 80);
    std::uniform_int_distribution<std::uint64_t> any_finite(0, 2046);
    auto operand = [&]() {
        const std::uint64_t sign = kind(rng) == 0 ? std::uint64_t{1} << 63 : 0;
        const std::uint64_t exponent = kind(rng) == 0 ? any_finite(rng) : moderate(rng);
        // Short significands too, like the floats and whole numbers the rates multiply.
        const std::uint64_t f = kind(rng) == 0 ? fraction(rng) & ~((std::uint64_t{1} << 29) - 1) : fraction(rng);
        return dbl(sign | exponent << 52 | f);
    };
    const bool ieee_unit = FLT_EVAL_METHOD == 0;
    long mismatches = 0;
    const Implementation* with = nullptr;
    auto check = [&](const char* what, double a, double b, std::uint64_t got, std::uint64_t want) {
        if (got != want && ++mismatches <= 20)
            ADD_FAILURE() << with->name << " " << what << std::hexfloat << " of " << a << " and " << b << ": got "
                          << dbl(got) << ", expected " << dbl(want);
    };
    using reference::Precision;
    for (int i = 0; i < 200000; ++i) {
        const double a = operand();
        const double b = operand();
        const reference::Exact ea = reference::exact_of(a);
        const reference::Exact eb = reference::exact_of(b);
        auto as_double = [](const reference::Exact& e) { return bits(reference::double_of(e)); };
        const std::uint64_t product = as_double(reference::rounded_product(ea, eb, Precision::binary64));
        const bool same_sign = ea.negative == eb.negative;
        const std::uint64_t sum = same_sign ? as_double(reference::rounded_sum(ea, eb, Precision::binary64)) : 0;
        const float want_float = reference::float_of(reference::rounded(ea, Precision::binary32));
        for (const Implementation& implementation : implementations) {
            with = &implementation;
            check("product", a, b, bits(with->multiply(a, b)), product);
            if (same_sign) check("sum", a, b, bits(with->add(a, b)), sum);
            if (bits(with->to_float(a)) != bits(want_float) && ++mismatches <= 20)
                ADD_FAILURE() << with->name << std::hexfloat << " float of " << a << ": got " << with->to_float(a)
                              << ", expected " << want_float;
            if (ieee_unit) {
                check("unit product", a, b, bits(with->multiply(a, b)), bits(a * b));
                check("unit sum", a, b, bits(with->add(a, b)), bits(a + b));
                check("unit quotient", a, b, bits(with->divide(a, b)), bits(a / b));
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
