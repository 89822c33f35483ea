#!/usr/bin/env python3
"""Rewrites the figures of levels/README.md from the level tool's own measure.

    scripts/levels_table.py <leveltool> <levels folder> [--bench <bench output>] [--write]

The main table (the headless pacing, with each level's idea) gets its measured
columns from `leveltool difficulty <levels> --pacing headless`, and its proof
column from the solver bench's lines ("| solver: ZB1/level3 at 40: seconds,
states | 1.23 s, 456 | ..."), when a bench output is given. The table of the
other rates is made whole from `leveltool difficulty` at 30, 40 and 60 fps and
at a steady 50. Without --write the new README is printed.
"""
import re
import subprocess
import sys

RATES = ["30", "40", "50", "60"]


def measure(tool, levels, pacing):
    out = subprocess.run([tool, "difficulty", levels, "--pacing", pacing], capture_output=True, text=True).stdout
    rows, tail = {}, []
    for line in out.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) == 12 and cells[1].isdigit():
            pack, number, group, mechanics, time, keys, one, three, start, exact, returns, score = cells
            rows[(pack, int(number))] = dict(group=group, mechanics=mechanics, time=time, keys=keys, one=one,
                                             three=three, start=start, exact=exact, returns=returns, score=score)
        elif not line.startswith("|"):
            tail.append(line)
    return rows, tail


def bench_seconds(path):
    seconds = {}
    if not path:
        return seconds
    for line in open(path):
        m = re.match(r"\| solver: (\S+)/level(\d+) at (\S+): seconds, states \| ([\d.]+) s", line)
        if m:
            rate = "50" if m.group(3) == "headless" else m.group(3)
            seconds[(m.group(1), int(m.group(2)), rate)] = float(m.group(4))
    return seconds


def main():
    args = sys.argv[1:]
    write = "--write" in args
    bench = args[args.index("--bench") + 1] if "--bench" in args else None
    tool, levels = [a for a in args if not a.startswith("--") and a != bench][:2]
    readme_path = levels + "/README.md"
    text = open(readme_path).read()
    headless, headless_tail = measure(tool, levels, "headless")
    proofs = bench_seconds(bench)

    def proof_cell(pack, number, old):
        if not proofs:
            return old
        return " / ".join("%.1f" % proofs[(pack, number, r)] if (pack, number, r) in proofs else "-" for r in RATES)

    # The main table: | pack | level | group | idea | mechanics | world time | key changes | one shifted |
    # three shifted | start delayed | one-frame changes | returns | score | proof s 30 / 40 / 50 / 60 fps |
    lines = text.split("\n")
    for i, line in enumerate(lines):
        if line.startswith("| pack | level | group | idea |"):
            lines[i] = ("| pack | level | group | idea | mechanics | world time | key changes | one shifted | "
                        "three shifted | start delayed | one-frame changes | returns | score | "
                        "proof s 30 / 40 / 50 / 60 fps |")
            lines[i + 1] = "|" + "---|" * 14
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if line.startswith("| ZB") and len(cells) >= 13 and cells[1].isdigit() and not cells[3].endswith("%"):
            key = (cells[0], int(cells[1]))
            if key not in headless or len(cells) < 13:
                continue
            m = headless[key]
            proof = proof_cell(key[0], key[1], cells[-1])
            lines[i] = "| " + " | ".join([cells[0], cells[1], cells[2], cells[3], m["mechanics"], m["time"], m["keys"],
                                          m["one"], m["three"], m["start"], m["exact"], m["returns"], m["score"],
                                          proof]) + " |"
    text = "\n".join(lines)

    # The headless table's closing lines.
    summary = [l for l in headless_tail if l.startswith(("groups and scores", "old pack", "one-frame", "Hard ",
                                                         "levels outside"))]
    start = text.index("groups and scores:")
    end = text.index("the whole table (`leveltool difficulty levels`)")
    text = text[:start] + "\n\n".join(summary) + "\n\n" + text[end:]

    # The other rates, whole.
    rows = ["Each cell: key changes / one-frame changes / one shifted / three shifted / start delayed / score.",
            "",
            "| pack | level | group | 30 fps | 40 fps | 50 fps (steady) | 60 fps |",
            "|---|---|---|---|---|---|---|"]
    at = {r: measure(tool, levels, r) for r in RATES}
    for key, m in headless.items():
        cells = []
        for r in RATES:
            x = at[r][0].get(key)
            cells.append("does not win" if not x else "%s / %s / %s / %s / %s / %s" % (
                x["keys"], x["exact"], x["one"], x["three"], x["start"], x["score"]))
        rows.append("| %s | %d | %s | %s |" % (key[0], key[1], m["group"], " | ".join(cells)))
    rows.append("")
    for r in RATES:
        for l in at[r][1]:
            if l.startswith(("groups and scores", "one-frame", "Hard over", "Hard with")):
                rows.append("at %s fps: %s" % (r, l))
                rows.append("")
    start = text.index("Each cell: key changes")
    end = text.index("<!-- end of the other rates -->")
    text = text[:start] + "\n".join(rows) + "\n" + text[end:]
    if write:
        open(readme_path, "w").write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
