#!/usr/bin/env python3
"""What a hard kill of the demo peers loses: the window between a change's answer and its write.

    hard-kill-window.py PEERS [--kept N] [--rounds R] [--port P] [--seconds S]

Starts the peers (PEERS: build/peers/campus-peers) on a state file of their own, in a scratch
folder, without the chat server. With --kept N the file is given N more kept comments and chat
messages first (half of each, between and by the two demo students), as a campus that grew. Each
round starts the peers on the file, posts comments as a demo student one after another for S
seconds (each answered before the next is asked), kills the peers with SIGKILL right after the last
answer, and reads the file: the comments answered and not in it were lost, and the oldest of them
tells the window (how long before the kill it was answered); the longest a comment waited for its
answer is printed beside (a write that held the answers would show there). Prints one line a round, then the
largest window against the one second the peers promise. Listens on P and P+1 (loopback only).
"""
import argparse
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse
import urllib.request

BOUND_MS = 1000.0


def start(peers, folder, state, port):
    env = dict(os.environ)
    env.update({"HOME": folder + "/home", "XDG_DATA_HOME": folder + "/home/data", "TMPDIR": folder,
                "QT_QPA_PLATFORM": "offscreen"})
    log = folder + "/peers.log"
    with open(log, "w") as out:
        process = subprocess.Popen(
            [peers, "--http-port", str(port), "--thrift-port", str(port + 1), "--no-chat", "--no-notices",
             "--state-file", state, "--request-log", folder + "/requests.log"],
            env=env, stdout=out, stderr=subprocess.STDOUT)
    deadline = time.monotonic() + 300
    while time.monotonic() < deadline and process.poll() is None:
        with open(log, encoding="utf-8", errors="replace") as f:
            seen = f.read()
        if "demo modules:" in seen:
            return process, re.search(r"push host:\s*(\S+)", seen).group(1)
        time.sleep(0.1)
    process.kill()
    with open(log, encoding="utf-8", errors="replace") as f:
        sys.exit("the peers did not start:\n" + f.read())


def comment(base, words):
    body = urllib.parse.urlencode({"idPost": "p0", "comments": words}).encode()
    request = urllib.request.Request(base + "/sid/postService/vid/commentPost", data=body,
                                     headers={"Cookie": "idSession=demo-session-10001",
                                              "Content-Type": "application/x-www-form-urlencoded"})
    with urllib.request.urlopen(request, timeout=30) as reply:
        return b'"state":1' in reply.read()


def grow(state, kept):
    with open(state, encoding="utf-8") as f:
        whole = json.load(f)
    campus = whole["campus"]
    for i in range(kept // 2):
        campus["chats"]["messages"].append({
            "from": "10001" if i % 2 else "10002", "to": "10002" if i % 2 else "10001",
            "id": "grown-m%d" % i, "at": str(1700000000000 + i), "type": "1",
            "content": "第%d条消息，明天见" % i, "audioTime": "", "extensionType": ""})
    for i in range(kept - kept // 2):
        campus["comments"].append({
            "id": "grown-c%d" % i, "kind": "1", "target": "p%d" % (i % 40),
            "author": "10001" if i % 2 else "10002", "content": "第%d条评论，说得好" % i,
            "at": str(1700000000000 + i), "replyTo": "", "mentions": []})
    with open(state, "w", encoding="utf-8") as f:
        json.dump(whole, f, ensure_ascii=False, separators=(",", ":"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("peers")
    parser.add_argument("--kept", type=int, default=0)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--port", type=int, default=26000)
    parser.add_argument("--seconds", type=float, default=3.0)
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix="hard-kill-")
    state = folder + "/state.json"
    process, base = start(args.peers, folder, state, args.port)
    process.send_signal(signal.SIGTERM)
    process.wait(timeout=60)
    if args.kept:
        grow(state, args.kept)
    size = os.path.getsize(state)
    widest = 0.0
    for round_ in range(1, args.rounds + 1):
        process, base = start(args.peers, folder, state, args.port)
        answered = []  # (words, when answered)
        longest = 0.0  # the longest a comment waited for its answer
        ends = time.monotonic() + args.seconds
        n = 0
        while time.monotonic() < ends:
            words = "硬停第%d轮第%d句" % (round_, n)
            n += 1
            asked = time.monotonic()
            if not comment(base, words):
                sys.exit("a comment was refused")
            answered.append((words, time.monotonic()))
            longest = max(longest, answered[-1][1] - asked)
        process.kill()
        killed = time.monotonic()
        process.wait(timeout=60)
        with open(state, encoding="utf-8") as f:
            saved = f.read()
        lost = [(w, at) for w, at in answered if w not in saved]
        window = (killed - lost[0][1]) * 1000 if lost else 0.0
        widest = max(widest, window)
        print("round %d, state file %d bytes: %d comments answered in %.1f s (the longest answer %.0f ms), "
              "%d lost at the kill; the oldest lost answered %.0f ms before it"
              % (round_, size, len(answered), args.seconds, longest * 1000, len(lost), window), flush=True)
        size = os.path.getsize(state)
    print("largest window: %.0f ms, against the bound of %.0f ms: %.2f" % (widest, BOUND_MS, widest / BOUND_MS))
    if os.environ.get("KEEP_FOLDER"):
        print("kept:", folder)
    else:
        subprocess.run(["rm", "-rf", folder])


if __name__ == "__main__":
    main()
