#!/usr/bin/env python3
"""One line of soak figures for a running application process (scripts/soak.sh).

    soak-probe.py --header
    soak-probe.py PID HOME MINUTE SENT_PRIVATE SENT_ROOM APP_LOG

Reads the process's resident memory, open descriptors and threads from /proc, and from its home
the chat store (the SQLite file with the ChatMsg table, with its journal; read from a copy, as the
application keeps the file locked) and the three cache
folders of its documents folder; counts the soak messages the store holds (distinct texts, and
copies beyond the first), and from the application's log the picture caches' trims so far (each
"trimmed N files" line of the file cache's category: the trims that removed files, and the files
they removed). Prints one CSV line.
"""
import os
import re
import shutil
import sqlite3
import sys
import tempfile

HEADER = ("minute,rss_kb,fds,threads,chat_store_bytes,file_cache_bytes,head_cache_bytes,"
          "chat_media_bytes,sent_private,stored_private,sent_room,stored_room,duplicates,"
          "trims,evicted_files")
PRIVATE_PREFIX = "soak-p-"
ROOM_PREFIX = "soak-r-"


def proc_status(pid, key):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return -1


def folder_bytes(path):
    total = 0
    for root, _, files in os.walk(path):
        for name in files:
            try:
                total += os.lstat(os.path.join(root, name)).st_size
            except OSError:
                pass  # evicted while counting
    return total


def wal_header(path):
    try:
        with open(path + "-wal", "rb") as f:
            return f.read(32)
    except OSError:
        return b""


def open_snapshot(path):
    """A read-only connection to a copy of the store and its log, taken while the application holds
    the file (it keeps it locked). The copy is taken again when the log restarted while it was
    copied, so the file and the log in the copy belong together."""
    for _ in range(10):
        folder = tempfile.mkdtemp(prefix="soak-probe-")
        before = wal_header(path)
        shutil.copyfile(path, os.path.join(folder, "store"))
        if os.path.exists(path + "-wal"):
            shutil.copyfile(path + "-wal", os.path.join(folder, "store-wal"))
        if before == wal_header(os.path.join(folder, "store")):
            return sqlite3.connect(os.path.join(folder, "store"), timeout=5), folder
        shutil.rmtree(folder, ignore_errors=True)
    raise sqlite3.OperationalError("the store's log kept restarting while it was copied")


def close_snapshot(db, folder):
    db.close()
    shutil.rmtree(folder, ignore_errors=True)


def find_store(home):
    """The chat store: the SQLite file under home that has the ChatMsg table."""
    for root, _, files in os.walk(home):
        for name in files:
            path = os.path.join(root, name)
            if name.endswith(("-wal", "-shm", "-journal")):
                continue
            try:
                with open(path, "rb") as f:
                    if f.read(16) != b"SQLite format 3\x00":
                        continue
                db, folder = open_snapshot(path)
                try:
                    if db.execute("SELECT 1 FROM sqlite_master WHERE name='ChatMsg'").fetchone():
                        return path
                finally:
                    close_snapshot(db, folder)
            except (OSError, sqlite3.Error):
                continue
    return None


def find_documents(home):
    for root, dirs, _ in os.walk(home):
        if os.path.basename(root) == "Documents" and "filecache" in dirs:
            return root
    return None


def stored(store, prefix):
    if not store:
        return 0, 0
    db, folder = open_snapshot(store)
    try:
        texts = [r[0] for r in db.execute("SELECT m_msgContent FROM ChatMsg WHERE m_msgContent LIKE ?",
                                          (prefix + "%",))]
    finally:
        close_snapshot(db, folder)
    return len(set(texts)), len(texts) - len(set(texts))


TRIMMED = re.compile(rb"trimmed (\d+) files, now")


def trims(log):
    """Trims that removed files, and the files they removed, as the log tells them so far."""
    count = files = 0
    try:
        with open(log, "rb") as f:
            for line in f:
                match = TRIMMED.search(line)
                if match and int(match.group(1)) > 0:
                    count += 1
                    files += int(match.group(1))
    except OSError:
        pass
    return count, files


def main(argv):
    if argv[1:] == ["--header"]:
        print(HEADER)
        return 0
    if len(argv) != 7:
        print(__doc__, file=sys.stderr)
        return 2
    pid, home, minute, sent_private, sent_room = int(argv[1]), argv[2], int(argv[3]), int(argv[4]), int(argv[5])
    trim_count, evicted = trims(argv[6])
    rss = proc_status(pid, "VmRSS")
    threads = proc_status(pid, "Threads")
    fds = len(os.listdir("/proc/%d/fd" % pid))
    store = find_store(home)
    store_bytes = sum(os.path.getsize(store + suffix) for suffix in ("", "-wal", "-journal", "-shm")
                      if store and os.path.exists(store + suffix))
    documents = find_documents(home)
    caches = [folder_bytes(os.path.join(documents, name)) if documents else 0
              for name in ("filecache", "headcache", "chatcache")]
    stored_private, private_copies = stored(store, PRIVATE_PREFIX)
    stored_room, room_copies = stored(store, ROOM_PREFIX)
    print(",".join(str(v) for v in [minute, rss, fds, threads, store_bytes] + caches +
                   [sent_private, stored_private, sent_room, stored_room, private_copies + room_copies,
                    trim_count, evicted]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
