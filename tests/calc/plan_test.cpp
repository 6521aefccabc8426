// Shoot plans against figures worked by hand: one camera's day of 3600000000 bytes times the counts, cards and
// offloads at their boundaries, amounts beyond the exact range, and the plan's refusals.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/reading/request.h"

namespace {

using calc::Field;

// 8Mbit/s is 1000000 bytes a second, no audio, for an hour: 3600000000 bytes a camera a day.
calc::RequestTexts day_of_3_6_gb(std::vector<std::pair<Field, std::string>> more) {
    calc::RequestTexts texts;
    texts.set(Field::stream_rate, "8Mbit/s");
    texts.set(Field::channels, "0");
    texts.set(Field::duration, "1h");
    for (auto& [field, text] : more) texts.set(field, std::move(text));
    return texts;
}

calc::Plan plan_of(const calc::RequestTexts& texts) {
    const calc::Answered<calc::Request> request = calc::read_request(texts);
    EXPECT_TRUE(request.value) << request.error.message;
    if (!request.value) return {};
    const calc::Answered<calc::Answer> answer = calc::answer(*request.value);
    EXPECT_TRUE(answer.value) << answer.error.message;
    if (!answer.value || !answer.value->plan) return {};
    return *answer.value->plan;
}

TEST(Plan, CountsEveryCameraDayAndCopyInEachUnit) {
    const struct {
        std::string units, per_day, shoot, kept;
    } cases[] = {
        // 10800000000, 108000000000 and 216000000000 bytes.
        {"decimal", "10.80 GBytes", "108.00 GBytes", "216.00 GBytes"},
        // 216000000000 / 2^30 = 201.165676116943359375.
        {"binary", "10.06 GiBytes", "100.58 GiBytes", "201.17 GiBytes"},
        // 8 x 216000000000 = 1728000000000 bits.
        {"bits", "86.40 Gbits", "864.00 Gbits", "1.73 Tbits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        const calc::Plan p = plan_of(day_of_3_6_gb(
            {{Field::cameras, "3"}, {Field::days, "10"}, {Field::copies, "2"}, {Field::units, c.units}}));
        ASSERT_TRUE(p.per_day && p.shoot && p.kept);
        EXPECT_EQ(calc::plan_bytes(p.camera_day), "3600000000");
        EXPECT_EQ(calc::plan_bytes(*p.per_day), "10800000000");
        EXPECT_EQ(calc::plan_bytes(*p.shoot), "108000000000");
        EXPECT_EQ(calc::plan_bytes(*p.kept), "216000000000");
        EXPECT_EQ(p.per_day->text, c.per_day);
        EXPECT_EQ(p.shoot->text, c.shoot);
        EXPECT_EQ(p.kept->text, c.kept);
    }
}

TEST(Plan, MultipliesTheStoredMultiplierExactly) {
    // 0.1 is stored as 0.100000001490116119384765625; times 3600000000 bytes, times 1000 cameras.
    const calc::Plan p = plan_of(day_of_3_6_gb({{Field::multiplier, "0.1"}, {Field::cameras, "1000"}}));
    EXPECT_EQ(calc::plan_bytes(p.camera_day), "360000005.36441802978515625");
    EXPECT_EQ(p.camera_day.text, "360.00 MBytes");
    ASSERT_TRUE(p.per_day);
    EXPECT_EQ(calc::plan_bytes(*p.per_day), "360000005364.41802978515625");
    EXPECT_EQ(p.per_day->text, "360.00 GBytes");
}

TEST(Plan, CardsAndOffloadsAtTheirBoundaries) {
    const struct {
        std::string card, cards, offload;
        std::optional<std::uint64_t> once, every_copy;  // two copies of 10800000000 bytes a day
    } cases[] = {
        {"3.6GB", "1", "1MB/s", 10800, 21600},            // exactly one card; offload exact
        {"3599999999B", "2", "8Mbit/s", 10800, 21600},    // one byte short; the same speed in bits
        {"1.8GB", "2", "7MB/s", 1543, 3086},              // 1542.857... and 3085.714... rounded up
        {"1.7GB", "3", "10800000001B/s", 1, 2},           // a byte a second more than a day: still a second
        {"1.2GB", "3", "10799999999B/s", 2, 3},           // a byte a second less: one more
        {"4GiB", "1", "1.08e10B/s", 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card + " " + c.offload);
        const calc::Plan p = plan_of(day_of_3_6_gb(
            {{Field::cameras, "3"}, {Field::copies, "2"}, {Field::card, c.card}, {Field::offload, c.offload}}));
        ASSERT_TRUE(p.cards && p.offload_once && p.offload_all);
        EXPECT_EQ(p.cards->count, c.cards);
        EXPECT_EQ(p.offload_once->seconds, c.once);
        EXPECT_EQ(p.offload_all->seconds, c.every_copy);
    }
    // A card holds the time --fit gives it: 3600 s of a megabyte a second in 3.6GB.
    EXPECT_EQ(plan_of(day_of_3_6_gb({{Field::card, "3.6GB"}})).card_time.seconds, 3600u);
    // Less than a second: said, and the cards are still counted.
    const calc::Plan small = plan_of(day_of_3_6_gb({{Field::card, "1kB"}}));
    ASSERT_TRUE(small.cards);
    EXPECT_EQ(small.cards->count, "3600000");
    EXPECT_EQ(small.card_time.why, "a card holds less than one second of the recording");
}

TEST(Plan, DaysThatFitEveryCameraAndCopy) {
    const struct {
        std::string fit, days;
    } cases[] = {
        {"21.6GB", "1"},        // one day of 3 cameras, 2 copies: 21600000000 bytes
        {"21599999999B", "0"},  // one byte short of a day
        {"216GB", "10"},
        {"1TB", "46"},          // 46.296...
        {"40TiB", "2036"},      // 43980465111040 / 21600000000 = 2036.13...
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fit);
        const calc::Plan p = plan_of(day_of_3_6_gb({{Field::cameras, "3"}, {Field::copies, "2"}, {Field::fit, c.fit}}));
        ASSERT_TRUE(p.days_fit);
        EXPECT_EQ(p.days_fit->count, c.days);
    }
}

TEST(Plan, SaysWhenAFigureHasNoExactValue) {
    // 3e38 (a float) times 3600000000 bytes is beyond 2^128.
    const calc::Plan beyond = plan_of(day_of_3_6_gb({{Field::multiplier, "3e38"}, {Field::cameras, "2"}}));
    ASSERT_TRUE(beyond.per_day);
    EXPECT_EQ(beyond.per_day->why, "beyond the exact range: 2^128 bytes or more");
    EXPECT_TRUE(beyond.per_day->text.empty());
    // 10800000000 bytes at 1e-9 bytes a second: 1.08e19 seconds, beyond 2^53.
    const calc::Plan slow = plan_of(day_of_3_6_gb({{Field::cameras, "3"}, {Field::offload, "1e-9B/s"}}));
    ASSERT_TRUE(slow.offload_once);
    EXPECT_FALSE(slow.offload_once->seconds);
    EXPECT_EQ(slow.offload_once->why,
              "more than 9007199254740992 seconds (2^53), the longest time that is counted exactly");
    const calc::Plan negative = plan_of(day_of_3_6_gb({{Field::multiplier, "-1"}, {Field::days, "2"}}));
    ASSERT_TRUE(negative.shoot);
    EXPECT_EQ(negative.shoot->why, "no value: the multiplier is negative");
    // A multiplier of 0 needs no card (with --fit it is refused, as --fit alone refuses it).
    const calc::Plan nothing = plan_of(day_of_3_6_gb({{Field::multiplier, "0"}, {Field::days, "2"}, {Field::card, "1GB"}}));
    ASSERT_TRUE(nothing.shoot && nothing.cards);
    EXPECT_EQ(nothing.shoot->text, "0.00 Bytes");
    EXPECT_EQ(nothing.cards->count, "0");
}

TEST(Plan, NoPlanWithoutItsInputs) {
    const calc::Answered<calc::Request> request = calc::read_request(day_of_3_6_gb({{Field::fit, "1TB"}}));
    ASSERT_TRUE(request.value);
    EXPECT_FALSE(request.value->planned);
    EXPECT_FALSE(calc::answer(*request.value).value->plan);
}

TEST(Plan, RefusesCountsCardsAndSpeedsThatDoNotRead) {
    const std::string cameras = "; give a whole number from 1 to 1000";
    const struct {
        Field field;
        std::string text, error;
    } cases[] = {
        {Field::cameras, "0", "cameras \"0\": less than 1" + cameras},
        {Field::cameras, "2.5", "cameras \"2.5\": not a whole number" + cameras},
        {Field::cameras, "-1", "cameras \"-1\": must not be negative" + cameras},
        {Field::cameras, "1001", "cameras \"1001\": more than 1000" + cameras},
        {Field::cameras, "1e9999", "cameras \"1e9999\": more than 1000" + cameras},
        {Field::cameras, "three", "cameras \"three\": not a whole number" + cameras},
        {Field::days, "10001", "days \"10001\": more than 10000; give a whole number from 1 to 10000"},
        {Field::copies, "0", "copies \"0\": less than 1; give a whole number from 1 to 100"},
        {Field::copies, "101", "copies \"101\": more than 100; give a whole number from 1 to 100"},
        {Field::card, "0GB", "card \"0GB\": must be more than 0"},
        {Field::card, "-1TB", "card \"-1TB\": must be more than 0, not negative"},
        {Field::card, "64", "card \"64\": give its unit, such as 64GB, 1TB or 512GiB (a bare number would be bytes: "
                            "write B for that)"},
        {Field::offload, "0MB/s", "offload \"0MB/s\": must be more than 0"},
        {Field::offload, "-800MB/s", "offload \"-800MB/s\": must be more than 0, not negative"},
        {Field::offload, "800", "offload \"800\": not a rate with its unit, such as 800MB/s, 6.4Gbit/s or 150 Mbps"},
        {Field::offload, "800MB", "offload \"800MB\": not a rate with its unit, such as 800MB/s, 6.4Gbit/s or 150 Mbps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const calc::Answered<calc::Request> request = calc::read_request(day_of_3_6_gb({{c.field, c.text}}));
        ASSERT_FALSE(request.value);
        EXPECT_EQ(request.error.kind, calc::RequestError::Kind::unreadable);
        EXPECT_EQ(request.error.field, c.field);
        EXPECT_EQ(request.error.message, c.error);
    }
}

}  // namespace
