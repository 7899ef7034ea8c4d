#!/usr/bin/env python3
"""Compiles every object of a configured CMake tree ahead of its build, many
sources to one compiler run.

Each emcc run costs a Python start and emscripten's own setup, several times
what compiling one of SDL's small sources costs; one run per object makes
those most of the build. The commands here are the tree's own, from its
compile_commands.json, with the same arguments: sources whose arguments are
alike go to one emcc run in groups, which writes each object under its
source's name, then moved to where the tree expects it. The build that
follows finds its objects newer than their sources and only archives them.

Usage: compile-batched.py BUILD JOBS
"""

import concurrent.futures
import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile


def split(entry):
    """The command's arguments without its source and output, the source
    and the output, with paths made absolute."""
    words = shlex.split(entry["command"])
    directory = entry["directory"]
    rest, source, output = [], None, None
    index = 0
    while index < len(words):
        word = words[index]
        if word in ("-o", "-c"):
            value = os.path.join(directory, words[index + 1])
            if word == "-o":
                output = value
            else:
                source = value
            index += 2
            continue
        if word.startswith("@"):
            word = "@" + os.path.join(directory, word[1:])
        rest.append(word)
        index += 1
    if source is None or output is None:
        sys.exit(f"compile-batched.py: no source or output in: {entry['command']}")
    return tuple(rest), source, output


def compile_group(arguments, pairs):
    """One compiler run for the sources of pairs, each object moved to its
    output; returns the run's output on failure, else None."""
    with tempfile.TemporaryDirectory() as work:
        command = list(arguments) + ["-c"] + [source for source, _ in pairs]
        done = subprocess.run(command, cwd=work, capture_output=True, text=True)
        if done.returncode != 0:
            return " ".join(command) + "\n" + done.stdout + done.stderr
        for source, output in pairs:
            os.makedirs(os.path.dirname(output), exist_ok=True)
            name = os.path.splitext(os.path.basename(source))[0] + ".o"
            shutil.move(os.path.join(work, name), output)
    return None


def main():
    build, jobs = sys.argv[1], int(sys.argv[2])
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as file:
        entries = json.load(file)
    groups = {}
    for entry in entries:
        arguments, source, output = split(entry)
        groups.setdefault(arguments, []).append((source, output))
    # Sources of one run are written under their own names in one folder, so
    # two of a name go to different runs; the groups are cut so that every
    # core gets a share.
    runs = []
    size = max(1, -(-len(entries) // jobs))
    for arguments, pairs in groups.items():
        chunks = []
        for pair in pairs:
            name = os.path.basename(pair[0])
            chunk = next((c for c in chunks if len(c) < size and name not in {os.path.basename(s) for s, _ in c}), None)
            if chunk is None:
                chunk = []
                chunks.append(chunk)
            chunk.append(pair)
        runs += [(arguments, chunk) for chunk in chunks]
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        failures = [f for f in pool.map(lambda run: compile_group(*run), runs) if f]
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
