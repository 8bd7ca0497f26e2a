#!/usr/bin/env python3
"""Plots a soak run from soak.csv to a PNG and checks its figures.

    soak-plot.py soak.csv soak.png [cache-limit-bytes]

The upper plot shows resident memory, open descriptors and threads over time; the lower one the
chat store and the caches (with the picture caches' bound, when given) and the files the caches'
trims evicted so far. Prints the run's figures: memory at the start, at minute 5 and at the end,
descriptors and threads, the caches' largest sizes, trims, messages sent and stored, and the rows
of the first, the fifth and the last minute. Exits 1 when a check fails: a message lost or stored
twice; from the fifth minute on memory grown by more than 5%, descriptors or threads grown at all;
a picture cache past the bound; with a bound, no eviction in the last five minutes (a bound above
the working set, which tests nothing).
"""
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def plot(rows, target, limit):
    minutes = [r["minute"] for r in rows]
    rss = [r["rss_kb"] / 1024 for r in rows]
    fds = [r["fds"] for r in rows]
    threads = [r["threads"] for r in rows]

    fig, (memory_axis, store_axis) = plt.subplots(2, 1, figsize=(9, 8), sharex=True,
                                                  gridspec_kw={"height_ratios": [3, 2]})
    memory_axis.plot(minutes, rss, color="tab:blue", marker="o", label="resident memory (MiB)")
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

    kib = 1024.0
    store_axis.plot(minutes, [r["chat_store_bytes"] / kib for r in rows], marker="o", label="chat store")
    store_axis.plot(minutes, [r["file_cache_bytes"] / kib for r in rows], marker="s", label="picture cache")
    store_axis.plot(minutes, [r["head_cache_bytes"] / kib for r in rows], marker="^", label="avatar cache")
    store_axis.plot(minutes, [r["chat_media_bytes"] / kib for r in rows], marker="v", label="chat media")
    if limit:
        store_axis.axhline(limit / kib, color="tab:red", linestyle="--", label="picture caches' bound")
    store_axis.set_ylabel("KiB")
    store_axis.set_xlabel("minute")
    store_axis.set_ylim(bottom=0)
    trim_axis = store_axis.twinx()
    trim_axis.plot(minutes, [r["evicted_files"] for r in rows], color="tab:gray", linestyle=":",
                   marker=".", label="files evicted (total)")
    trim_axis.set_ylabel("files evicted")
    trim_axis.set_ylim(bottom=0)
    lines = store_axis.get_lines() + trim_axis.get_lines()
    store_axis.legend(lines, [line.get_label() for line in lines], loc="upper left", fontsize="small")
    store_axis.grid(True, alpha=0.3)
    fig.suptitle("campus soak: %d minutes" % minutes[-1])
    fig.tight_layout()
    fig.savefig(target, dpi=100)


def main(source, target, limit):
    with open(source, newline="") as f:
        rows = [{k: int(v) for k, v in row.items()} for row in csv.DictReader(f)]
    if not rows:
        print("soak-plot: no figures in", source, file=sys.stderr)
        return 1
    plot(rows, target, limit)

    first, last = rows[0], rows[-1]
    settled = rows[5] if len(rows) > 6 else first
    growth = (last["rss_kb"] - settled["rss_kb"]) * 100.0 / settled["rss_kb"]
    print("soak: memory %.1f MiB at start, %.1f MiB at minute %d, %.1f MiB at the end (%+.1f%%)"
          % (first["rss_kb"] / 1024, settled["rss_kb"] / 1024, settled["minute"], last["rss_kb"] / 1024, growth))
    print("soak: descriptors %d -> %d, threads %d -> %d (from minute %d)"
          % (settled["fds"], last["fds"], settled["threads"], last["threads"], settled["minute"]))
    print("soak: picture cache at most %d B, avatar cache at most %d B (bound %s), chat media %d B, "
          "chat store %d B at the end"
          % (max(r["file_cache_bytes"] for r in rows), max(r["head_cache_bytes"] for r in rows),
             limit or "not given", last["chat_media_bytes"], last["chat_store_bytes"]))
    print("soak: %d trims evicted %d files (%d trims in the last five minutes)"
          % (last["trims"], last["evicted_files"], last["trims"] - rows[max(0, len(rows) - 6)]["trims"]))
    print("soak: private messages %d sent, %d stored; room messages %d sent, %d stored; %d stored twice"
          % (last["sent_private"], last["stored_private"], last["sent_room"], last["stored_room"],
             last["duplicates"]))
    print("soak: minute, memory KiB, descriptors, threads, chat store B, picture cache B, avatar cache B, "
          "chat media B, trims, files evicted")
    for r in [first, settled, last]:
        print("soak:   %d, %d, %d, %d, %d, %d, %d, %d, %d, %d"
              % (r["minute"], r["rss_kb"], r["fds"], r["threads"], r["chat_store_bytes"], r["file_cache_bytes"],
                 r["head_cache_bytes"], r["chat_media_bytes"], r["trims"], r["evicted_files"]))
    print("soak: plot", target)

    failures = []
    if last["sent_private"] == 0:
        failures.append("no private message was sent")
    if last["stored_private"] != last["sent_private"]:
        failures.append("private messages lost")
    if last["stored_room"] != last["sent_room"]:
        failures.append("room messages lost")
    if last["duplicates"]:
        failures.append("messages stored twice")
    if len(rows) > 6:
        if last["rss_kb"] > settled["rss_kb"] * 1.05:
            failures.append("resident memory grew by %.1f%% from minute 5" % growth)
        if last["fds"] > settled["fds"]:
            failures.append("open descriptors grew from minute 5")
        if last["threads"] > settled["threads"]:
            failures.append("threads grew from minute 5")
    if limit:
        for r in rows:
            for key in ("file_cache_bytes", "head_cache_bytes"):
                if r[key] > limit:
                    failures.append("%s %d past the bound at minute %d" % (key, r[key], r["minute"]))
    if limit and len(rows) > 6 and last["trims"] == rows[-6]["trims"]:
        failures.append("no eviction in the last five minutes: the bound is above the working set")
    for failure in failures:
        print("soak: FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) == 4 else 0))
