#!/usr/bin/env python3
"""Plots a soak run: resident memory and open descriptors over time, from soak.csv to a PNG.

    soak-plot.py soak.csv soak.png

Prints the run's figures: memory at the start, at minute 5 and at the end, descriptors and
threads, the caches' largest sizes, messages sent and stored.
"""
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def main(source, target):
    with open(source, newline="") as f:
        rows = [{k: int(v) for k, v in row.items()} for row in csv.DictReader(f)]
    if not rows:
        print("soak-plot: no figures in", source, file=sys.stderr)
        return 1
    minutes = [r["minute"] for r in rows]
    rss = [r["rss_kb"] / 1024 for r in rows]
    fds = [r["fds"] for r in rows]
    threads = [r["threads"] for r in rows]

    fig, memory_axis = plt.subplots(figsize=(9, 5))
    memory_axis.plot(minutes, rss, color="tab:blue", marker="o", label="resident memory (MiB)")
    memory_axis.set_xlabel("minute")
    memory_axis.set_ylabel("resident memory (MiB)", color="tab:blue")
    memory_axis.set_ylim(bottom=0, top=max(rss) * 1.2)
    count_axis = memory_axis.twinx()
    count_axis.plot(minutes, fds, color="tab:orange", marker="s", label="open descriptors")
    count_axis.plot(minutes, threads, color="tab:green", marker="^", label="threads")
    count_axis.set_ylabel("descriptors, threads")
    count_axis.set_ylim(bottom=0, top=max(max(fds), max(threads)) * 1.3)
    lines = memory_axis.get_lines() + count_axis.get_lines()
    memory_axis.legend(lines, [line.get_label() for line in lines], loc="lower right")
    memory_axis.grid(True, alpha=0.3)
    fig.suptitle("campus soak: %d minutes" % minutes[-1])
    fig.tight_layout()
    fig.savefig(target, dpi=100)

    first, last = rows[0], rows[-1]
    settled = rows[5] if len(rows) > 6 else first
    growth = (last["rss_kb"] - settled["rss_kb"]) * 100.0 / settled["rss_kb"]
    print("soak: memory %.1f MiB at start, %.1f MiB at minute %d, %.1f MiB at the end (%+.1f%%)"
          % (first["rss_kb"] / 1024, settled["rss_kb"] / 1024, settled["minute"], last["rss_kb"] / 1024, growth))
    print("soak: descriptors %d -> %d, threads %d -> %d (from minute %d)"
          % (settled["fds"], last["fds"], settled["threads"], last["threads"], settled["minute"]))
    print("soak: file cache at most %d B, avatar cache at most %d B, chat store %d B at the end"
          % (max(r["file_cache_bytes"] for r in rows), max(r["head_cache_bytes"] for r in rows),
             last["chat_store_bytes"]))
    print("soak: private messages %d sent, %d stored; room messages %d sent, %d stored; %d stored twice"
          % (last["sent_private"], last["stored_private"], last["sent_room"], last["stored_room"],
             last["duplicates"]))
    print("soak: plot", target)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
