#!/usr/bin/env python3
"""The README's and the manual page's tables of the codec catalogue, written from `brimlo-rate --list codecs`.

  scripts/catalogue-tables.py BRIMLO_RATE README.md brimlo-rate.1.in          rewrites both tables
  scripts/catalogue-tables.py --check BRIMLO_RATE README.md brimlo-rate.1.in  fails where one differs

Each table sits between two marker lines; everything else in the files is left as it is.
"""
import subprocess
import sys

README_MARKERS = ("<!-- catalogue table: scripts/catalogue-tables.py writes it from brimlo-rate --list codecs -->",
                  "<!-- end of catalogue table -->")
MANUAL_MARKERS = ('.\\" catalogue table: scripts/catalogue-tables.py writes it from brimlo-rate --list codecs',
                  '.\\" end of catalogue table')
FIELDS = {"family": "family", "defined at": "defined", "bytes": "bytes", "figure": "figure", "source": "source",
          "also": "also"}


def entries(program):
    """The list's entries in order, each a dict of its name and its indented fields."""
    out = subprocess.run([program, "--list", "codecs"], check=True, capture_output=True, text=True).stdout
    found = []
    for line in out.splitlines():
        if not line:
            continue
        if not line.startswith(" "):
            found.append({"name": line})
            continue
        key, _, value = line.strip().partition(":")
        found[-1][FIELDS[key]] = value.strip()
    return found


def families(items):
    """The entries by family, in the order the families first come."""
    grouped = {}
    for item in items:
        grouped.setdefault(item["family"], []).append(item)
    return grouped


def distinct(values):
    seen = []
    for value in values:
        if value not in seen:
            seen.append(value)
    return seen


def figure_word(item):
    return item["figure"].partition(":")[0]


def name_with_aliases(item, quote):
    text = quote(item["name"])
    if "also" in item:
        aliases = [alias.strip().strip('"') for alias in item["also"].split('", "')]
        text += " (" + ", ".join(quote(alias.strip('"')) for alias in aliases) + ")"
    return text


def readme_table(items):
    lines = ["| Family | Names (other names) | Defined at | Bytes | Figure | Source |", "|---|---|---|---|---|---|"]
    for family, members in families(items).items():
        cells = [family,
                 ", ".join(name_with_aliases(m, lambda t: "`" + t + "`") for m in members),
                 "; ".join(distinct(m["defined"] for m in members)),
                 "; ".join(distinct(m["bytes"] for m in members)),
                 ", ".join(distinct(figure_word(m) for m in members)),
                 "; ".join(distinct(m["source"] for m in members))]
        lines.append("| " + " | ".join(cells) + " |")
    return lines


def manual_text(text):
    """A text block's words as roff reads them: a leading dot or quote kept from being a request."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def short_sources(source):
    """A source as the manual names it: a repository with its commit's first seven digits, else its first words."""
    out = []
    for part in source.split("; "):
        if " @" in part:
            out.append(part.split(" ")[0] + " @" + part.split(" @")[1][:7])
        else:
            out.append(part.split(",")[0].split(" (")[0])
    return out


def manual_table(items):
    lines = [".ad l", ".TS", "tab(|) nokeep;", "l lx lx.", "Family|Names|Figure, source", "_"]
    for family, members in families(items).items():
        names = ", ".join(m["name"] for m in members)
        sources = distinct(s for m in members for s in short_sources(m["source"]))
        figure = ", ".join(distinct(figure_word(m) for m in members)) + "; " + "; ".join(sources)
        lines += [manual_text(family) + "|T{", manual_text(names), "T}|T{", manual_text(figure), "T}"]
    lines += [".TE", ".ad"]
    return lines


def replaced(path, markers, table):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    try:
        start = lines.index(markers[0])
        end = lines.index(markers[1], start)
    except ValueError:
        sys.exit(f"{path}: no lines {markers[0]!r} and {markers[1]!r} around the catalogue table")
    return "\n".join(lines[:start + 1] + table + lines[end:])


def main(argv):
    check = argv[:1] == ["--check"]
    if check:
        argv = argv[1:]
    if len(argv) != 3:
        sys.exit(__doc__)
    program, readme, manual = argv
    items = entries(program)
    stale = []
    for path, markers, table in ((readme, README_MARKERS, readme_table(items)),
                                 (manual, MANUAL_MARKERS, manual_table(items))):
        text = replaced(path, markers, table)
        with open(path, encoding="utf-8") as f:
            current = f.read()
        if text == current:
            continue
        if check:
            stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        sys.exit("the catalogue table differs from brimlo-rate --list codecs in " + ", ".join(stale) +
                 "; run scripts/catalogue-tables.py " + " ".join(argv))


if __name__ == "__main__":
    main(sys.argv[1:])
