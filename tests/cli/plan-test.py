#!/usr/bin/env python3
"""Shoot plans worked out here with exact fractions and compared with brimlo-rate's text, CSV and JSON.

The reference takes the stored factors from the program's JSON (the rates' and the multiplier's exact
values, the duration's seconds), multiplies them with the counts as Python fractions, divides for cards,
offloads and days, and writes each amount by the two-stage rule (17 significant digits, then two
decimals, each cut raising the last digit when the next is 5 or more). The CSV and JSON are read by
strict parsers: no duplicate key, no NaN, every record as wide as the header.

Usage: plan-test.py PROGRAM [EMULATOR ARGS...]
"""
import csv
import io
import json
import math
import subprocess
import sys
from fractions import Fraction

PROGRAM = sys.argv[2:] + sys.argv[1:2] if len(sys.argv) > 2 else sys.argv[1:2]

CASES = [
    # A DIT's question: three cameras, ten days, four hours a camera a day, DNxHR HQX at UHD 25p,
    # three copies, 1 TB cards, offload at 800 MB/s; and how many days 40 TB of drives hold.
    ["--codec", "DNxHR HQX", "--frame-size", "3840x2160", "--frame-rate", "25", "--duration", "4h",
     "--cameras", "3", "--days", "10", "--copies", "3", "--card", "1TB", "--offload", "800MB/s", "--fit", "40TB"],
    ["--preset", "HDV 1080i", "--channels", "4", "--sample-size", "24", "--multiplier", "1.5", "--time", "1 day",
     "--cameras", "12", "--days", "250", "--copies", "2", "--card", "256GiB", "--offload", "6.4Gbit/s"],
    ["--frame-size", "3840x2160", "--frame-rate", "23.976", "--stream-rate", "150Mbit/s", "--duration", "90m",
     "--cameras", "1000", "--days", "10000", "--copies", "100", "--card", "512GB", "--fit", "1.5PiB"],
    # More than 2^53 seconds to offload.
    ["--time", "1 year", "--cameras", "1000", "--offload", "1e-3B/s"],
    ["--multiplier", "0.1", "--days", "7", "--offload", "1.5 Gbps", "--card", "64GB"],
    # Beyond the exact range: more than 2^128 bytes a day.
    ["--multiplier", "1e30", "--cameras", "2", "--card", "1TB", "--offload", "1kB/s"],
]
UNITS = {"decimal": (1000, "Bytes", 1), "binary": (1024, "iBytes", 1), "bits": (1000, "bits", 8)}
BYTES = {"1TB": 10**12, "256GiB": 256 * 2**30, "512GB": 512 * 10**9, "64GB": 64 * 10**9, "40TB": 40 * 10**12,
         "1.5PiB": Fraction(3, 2) * 2**50}
SPEEDS = {"800MB/s": 800 * 10**6, "6.4Gbit/s": Fraction(64, 10) * 10**9 / 8, "1.5 Gbps": Fraction(15, 10) * 10**9 / 8,
          "1kB/s": 1000, "1e-3B/s": Fraction(1, 1000)}


def strict_json(text):
    def no_duplicates(pairs):
        keys = [k for k, _ in pairs]
        assert len(keys) == len(set(keys)), f"duplicate keys {keys}"
        return dict(pairs)

    def no_constant(name):
        raise ValueError(f"not JSON: {name}")

    return json.loads(text, object_pairs_hook=no_duplicates, parse_float=Fraction, parse_int=Fraction,
                      parse_constant=no_constant)


def strict_csv(text):
    assert text.endswith("\n") and "\r" not in text
    rows = list(csv.reader(io.StringIO(text), strict=True))
    assert len(rows) == 2 and len(rows[0]) == len(rows[1]) == len(set(rows[0])), rows[0]
    return dict(zip(rows[0], rows[1]))


def two_stage(value, units):
    base, word, scale = UNITS[units]
    value *= scale
    step = 5
    while step >= 0 and not value > Fraction(base) ** (step + 1):
        step -= 1
    q = value / Fraction(base) ** (step + 1) if step >= 0 else value
    prefix = "KMGTPE"[step] if step >= 0 else ""
    if q < Fraction(9, 10000):
        return f"0.00 {prefix}{word}"
    e = 0
    while Fraction(10) ** (e + 1) <= q:
        e += 1
    while Fraction(10) ** e > q:
        e -= 1
    ulp = Fraction(10) ** (e - 16)
    q = math.floor(q / ulp + Fraction(1, 2)) * ulp
    cents = math.floor(q * 100 + Fraction(1, 2))
    return f"{cents // 100}.{cents % 100:02d} {prefix}{word}"


def duration(seconds):
    parts = []
    for size, name in ((365 * 86400, "y"), (86400, "d"), (3600, "h"), (60, "min"), (1, "s")):
        if seconds >= size:
            parts.append(f"{seconds // size} {name}")
            seconds %= size
    return " ".join(parts) or "0 s"


def run(args):
    done = subprocess.run(PROGRAM + args, capture_output=True, text=True, timeout=120)
    assert done.returncode == 0 and done.stderr == "", (args, done.returncode, done.stderr)
    return done.stdout


def option(args, name):
    return args[args.index(name) + 1] if name in args else None


def reference(args, units):
    """The plan's figures as (name, text, exact value or None), from the stored factors of the JSON."""
    doc = strict_json(run(args + ["--format", "json", "--units", "decimal"]))
    day = (doc["video_rate"]["value"] + doc["audio_rate"]["value"]) * doc["inputs"]["time"]["seconds"] * \
        doc["inputs"]["multiplier"]["value"]
    cameras, days, copies = (int(option(args, o) or 1) for o in ("--cameras", "--days", "--copies"))
    card, speed, fit = option(args, "--card"), option(args, "--offload"), option(args, "--fit")
    beyond = "no answer: beyond the exact range: 2^128 bytes or more"

    def amount(name, v):
        return (name, beyond, None) if v >= 2**128 else (name, two_stage(v, units), v)

    figures = [amount("camera_day", day)]
    if option(args, "--cameras"):
        figures.append(amount("per_day", day * cameras))
    if option(args, "--days"):
        figures.append(amount("shoot", day * cameras * days))
    if option(args, "--copies"):
        figures.append(amount("kept", day * cameras * days * copies))
    if card:
        figures.append(("cards", beyond if day >= 2**128 else str(math.ceil(day / BYTES[card])), None))
    def offload(name, v):
        seconds = math.ceil(v / SPEEDS[speed])
        if v >= 2**128:
            return (name, beyond, None)
        if seconds > 2**53:
            return (name, "no answer: more than 9007199254740992 seconds (2^53), the longest time that is "
                    "counted exactly", None)
        return (name, duration(seconds), seconds)

    if speed:
        figures.append(offload("offload_once", day * cameras))
        if option(args, "--copies"):
            figures.append(offload("offload_every_copy", day * cameras * copies))
    if fit:
        figures.append(("days_fit", str(math.floor(BYTES[fit] / (day * cameras * copies))), None))
    return figures


def check(args, units):
    failures = []
    expected = reference(args, units)
    args = args + ["--units", units]
    doc = strict_json(run(args + ["--format", "json"]))["plan"]
    row = strict_csv(run(args + ["--format", "csv"]))
    text = run(args).split("\n")
    for name, want_text, want_value in expected:
        if name in ("cards", "days_fit"):
            got = [str(doc[name]) if doc[name] is not None else "no answer: " + doc[name + "_no_answer"], row[name]]
            if got != [want_text] * 2:
                failures.append(f"{name}: {got} != {want_text}")
            continue
        unit = "seconds" if name.startswith("offload") else "bytes"
        member = doc[name]
        got_text = member["text"] if member["text"] is not None else "no answer: " + member["no_answer"]
        if [got_text, row[name]] != [want_text] * 2:
            failures.append(f"{name}: {got_text!r}, CSV {row[name]!r} != {want_text!r}")
        want = "" if want_value is None else want_value
        if member[unit] != (None if want_value is None else want) or row[name + "_" + unit] != \
                ("" if want_value is None else str(want if unit == "seconds" else decimal(want))):
            failures.append(f"{name}: {member[unit]}, CSV {row[name + '_' + unit]} != {want_value}")
    # The text's lines say the same.
    lines = {line.split(":")[0]: line for line in text}
    for name, title in (("per_day", "Per day"), ("shoot", "Shoot"), ("kept", "Kept")):
        want = dict((n, t) for n, t, _ in expected).get(name)
        if want and not lines.get(title, "").startswith(f"{title}:".ljust(15) + want):
            failures.append(f"text {lines.get(title)!r} lacks {want!r}")
    # A card holds the time that --fit gives for that capacity.
    if option(args, "--card") and doc.get("card_holds", {}).get("seconds") is not None:
        alone = without(args, ("--cameras", "--days", "--copies", "--card", "--offload", "--fit"))
        fits = strict_json(run(alone + ["--fit", option(args, "--card"), "--format", "json"]))["fits"]["seconds"]
        if doc["card_holds"]["seconds"] != fits:
            failures.append(f"card holds {doc['card_holds']['seconds']} s, --fit says {fits}")
    return failures


def decimal(value):
    """The exact decimal of a fraction whose denominator divides a power of ten."""
    places = 0
    while (10**places) % value.denominator:
        places += 1
    digits = str(value.numerator * (10**places // value.denominator)).rjust(places + 1, "0")
    return digits if places == 0 else digits[:-places] + "." + digits[-places:]


def without(args, names):
    """The arguments without these options and their values."""
    out, i = [], 0
    while i < len(args):
        if args[i] in names:
            i += 2
        else:
            out.append(args[i])
            i += 1
    return out


def main():
    failures = []
    for args in CASES:
        for units in UNITS:
            failures += [f"{' '.join(args)} --units {units}: {f}" for f in check(args, units)]
    # A table with a plan: each preset's kept total is its hour times the counts, its cards the hour over a card.
    rows = list(csv.reader(io.StringIO(run(["--table", "--cameras", "2", "--copies", "3", "--card", "64GB",
                                            "--format", "csv"])), strict=True))
    audio = strict_json(run(["--format", "json"]))["audio_rate"]["value"]
    for record in (dict(zip(rows[0], row)) for row in rows[1:]):
        day = (Fraction(record["video_rate_value"]) + audio) * 3600
        want = [two_stage(day * 6, "decimal"), decimal(day * 6), str(math.ceil(day / BYTES["64GB"]))]
        if [record["kept"], record["kept_bytes"], record["cards"]] != want:
            failures.append(f"table row {record['preset']}: {record} != {want}")
    # A codec table's header names the counts its Kept column is for, 1 where not given, and only with a plan.
    header = run(["--table", "--codecs", "--cameras", "2", "--copies", "3"]).split("\n\n")[0].split("\n")
    if header[-1] != "Plan:        cameras 2, days 1, copies 3" or "Plan:" in run(["--table", "--codecs"]):
        failures.append(f"the codec table's header with a plan: {header}")
    # Without a plan option the output is what it was: no plan lines, members or columns.
    plain = ["--preset", "HDV 1080i", "--fit", "256GB"]
    if "plan" in strict_json(run(plain + ["--format", "json"])) or len(run(plain).split("\n")) != 5:
        failures.append("a calculation without a plan shows one")
    for f in failures:
        print("FAIL:", f)
    print(f"plans: {len(CASES) * len(UNITS)} cases, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
