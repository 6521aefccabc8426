// A shoot plan: one camera's day times cameras, days and copies, the cards a camera fills a day and the offload time, counted exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "calc/exact/big_unsigned.h"
#include "calc/units.h"

namespace calc {

// What a plan is made of; a count not given is 1, and a figure whose input is not given is left out.
struct PlanInputs {
    std::optional<std::uint32_t> cameras;  // 1 to 1000
    std::optional<std::uint32_t> days;     // 1 to 10000
    std::optional<std::uint32_t> copies;   // 1 to 100
    std::optional<Fraction> card;          // bytes
    std::optional<Fraction> offload;       // bytes per second
};

inline constexpr std::uint32_t most_cameras = 1000;
inline constexpr std::uint32_t most_days = 10000;
inline constexpr std::uint32_t most_copies = 100;

// An amount of storage: its text in the display units, by the two-stage rule, and its exact
// number of bytes, mantissa x 2^exponent; or, without a value, why (then the text is empty).
struct PlanAmount {
    std::string text;
    BigUnsigned mantissa;
    std::int64_t exponent = 0;
    std::string why;
};

// The exact number of bytes as a decimal, as JSON writes a number: "3940945920000", "0.5".
std::string plan_bytes(const PlanAmount& amount);

// A whole count (cards, days) as a decimal, or why it has none.
struct PlanCount {
    std::string count;
    std::string why;
};

// Whole seconds, rounded up (an offload is done only when its last byte is), or why none.
struct PlanTime {
    std::optional<std::uint64_t> seconds;
    std::string why;
};

// Each figure where its inputs are given: per day with cameras, the shoot with days, kept with
// copies, cards with a card, the offload with its speed (every copy with copies too), and the
// days that fit with a capacity.
struct Plan {
    PlanAmount camera_day;                 // one camera's day: the storage total, exactly
    std::optional<PlanAmount> per_day;     // all cameras
    std::optional<PlanAmount> shoot;       // all days
    std::optional<PlanAmount> kept;        // the whole shoot, every copy
    PlanAmount kept_total;                 // the same, the counts not given being 1: a table's column
    std::optional<PlanCount> cards;        // the least number of cards that hold one camera's day
    PlanTime card_time;                    // with cards: the longest time one card holds, as --fit counts
    std::optional<PlanTime> offload_once;  // one day of every camera, copied once
    std::optional<PlanTime> offload_all;   // ... and written to every copy, one after another
    std::optional<PlanCount> days_fit;     // whole shoot days, every camera and copy, the capacity holds
};

// Amounts from 2^128 bytes on (the end of the float range) are beyond the exact range and say so.
inline constexpr unsigned exact_bytes_bits = 128;

// The plan of a day of (video + audio) x seconds x multiplier bytes, each factor exactly as it
// is stored (the rates counted in bytes), times the counts. The multiplier must be finite and
// not negative, the rates and the seconds finite.
Plan make_plan(float video_rate, float audio_rate, double seconds, float multiplier, Units units,
               const PlanInputs& inputs, const std::optional<Fraction>& capacity);

}  // namespace calc
